#pragma once
// The main window: the scan view on the left, the swatch column in the
// middle and the four-page panel on the right, and the whole measurement
// state of the program. There is one main window, reached through
// Window1::instance().
//
// This header is the window's map. Members are grouped by the concern file
// they live in (window1_<concern>.cpp); each block names its file. The
// controls are listed by page, each with its caption. Add a concern's
// private helpers to its block in the private part.

#include <QColor>
#include <QImage>
#include <QMainWindow>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/base/picture.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "ui/menuitems.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class spline;
class Window2;
namespace core {
class ScanSource;
}

class Window1 : public QMainWindow, public MenuItemAccessors {
  Q_OBJECT
 public:
  // === window1.cpp: the one window, its events, following the editor ====
  // The open main window, or a new one when none is open. A window still
  // being built counts as open. The new window is built hidden; start-up
  // shows it.
  static Window1* instance();
  // Whether a main window is open, without making one.
  static bool exists();

  // Builds the window and runs the controls' and the window's Open events.
  Window1();
  // Builds only the form: no Open events run and the window is not the
  // instance (tests look at the form as designed).
  enum FormOnlyTag { FormOnly };
  explicit Window1(FormOnlyTag);
  ~Window1() override;

  void Event_Close();

  // === window1_form.cpp: the form and its geometry ======================
  // Size and global position of the content area below the menu bar.
  int Width() const;
  int Height() const;
  void setWidth(int w);   // for the tests; the program sets both at once
  void setHeight(int h);  // for the tests
  // Gives the content area w x h, which is also the least size the user can
  // give the window: larger, never smaller than what it shows. Both are at
  // least the form's own size.
  void setContentSize(int w, int h);
  // The same with a least size of its own, from the form's up to the size
  // given: what a scan needs of a window that keeps a larger height, or
  // what fits on the screen where the size does not.
  void setContentSize(int w, int h, const QSize& least);
  int Left() const;
  int Top() const;
  QString Title() const { return windowTitle(); }
  void setTitle(const QString& t) { setWindowTitle(t); }

  void Layout();
  void CreateControls();
  // === window1_controls.cpp: the controls, made in their designed order ==
  void CreateControls0();
  void CreateControls1();
  void CreateControls2();

  // --- Beside the pages, always shown ---
  platform::Canvas* Canvas1() const { return Canvas1_; }             // the scan view
  platform::Rectangle* Rectangle27() const { return Rectangle27_; }  // frame of the swatch column
  QLabel* percent(int i) const { return percent_.at(i); }            // step i: "100%" .. "0%"
  platform::Rectangle* gs1(int i) const { return gs1_.at(i); }       // step i's nominal gray
  platform::Rectangle* gs(int i) const { return gs_.at(i); }         // step i's measured gray
  platform::PagePanel* PagePanel1() const { return PagePanel1_; }    // the four pages
  // --- Page 0, reference points ---
  platform::Canvas* Canvas3() const { return Canvas3_; }           // magnifier
  QLabel* StaticText1() const { return StaticText1_; }             // help text
  platform::ImageWell* ImageWell1() const { return ImageWell1_; }  // chart diagram
  QLabel* StaticText2() const { return StaticText2_; }             // "設定する点番号"
  QComboBox* PopupMenu1() const { return PopupMenu1_; }            // point to set, 1 .. 3
  QPushButton* PushButton5() const { return PushButton5_; }        // "完了"
  QPushButton* PushButton11() const { return PushButton11_; }      // "画像再選択"
  // --- Page 1, measuring points ---
  platform::Canvas* Canvas2() const { return Canvas2_; }     // magnifier
  QLabel* StaticText3() const { return StaticText3_; }       // help text
  QLabel* StaticText5() const { return StaticText5_; }       // "測定点サイズ"
  QComboBox* sokuteimenu() const { return sokuteimenu_; }    // sample size " 3x3" ..
  QPushButton* PushButton9() const { return PushButton9_; }  // "戻る"
  QPushButton* PushButton6() const { return PushButton6_; }  // "測定"
  // --- Page 2, results ---
  platform::Canvas* Canvas4() const { return Canvas4_; }     // magnifier
  QLabel* StaticText4() const { return StaticText4_; }       // help text
  QPushButton* PushButton8() const { return PushButton8_; }  // "戻る"
  QPushButton* PushButton7() const { return PushButton7_; }  // "OK"
  QCheckBox* CheckBox2() const { return CheckBox2_; }        // "両端揃え"
  // --- Page 3, curve ---
  spline* plot() const { return plot_; }                       // the curve plot
  QCheckBox* curvedisp1() const { return curvedisp1_; }        // "オリジナルカーブ"
  QCheckBox* curvedisp2() const { return curvedisp2_; }        // "補正カーブ"
  QLabel* StaticText6() const { return StaticText6_; }         // "IN: .. OUT: .." readout
  QPushButton* PushButton13() const { return PushButton13_; }  // "拡大表示"
  QGroupBox* GroupBox1() const { return GroupBox1_; }          // "カーブの読込"
  QPushButton* PushButton1() const { return PushButton1_; }    //   "LOAD"
  QPushButton* PushButton4() const { return PushButton4_; }    //   "DISCARD"
  QGroupBox* GroupBox2() const { return GroupBox2_; }          // "カーブの保存"
  QPushButton* PushButton3() const { return PushButton3_; }    //   ".acv"
  QCheckBox* CheckBox1() const { return CheckBox1_; }          //   "QTR mode"
  QPushButton* PushButton10() const { return PushButton10_; }  // "画像を開く"
  QPushButton* PushButton12() const { return PushButton12_; }  // "戻る", after "OK"
  QPushButton* PushButton2() const { return PushButton2_; }    // "初期化"

  // === window1_pageflow.cpp: the pages and their buttons =================
  // The four pages of PagePanel1, by the panel's value. The panel keeps its
  // int interface; the window speaks of pages.
  enum class Page { ReferencePoints = 0, Measuring = 1, Results = 2, Curve = 3 };
  // The page shown.
  Page page() const;
  // Shows page p; the panel's Change follows, also for the page shown.
  void setPage(Page p);

  void PagePanel1_Change();
  void ImageWell1_Open();
  // Page 0
  void PushButton11_Action();  // "画像再選択"
  // Page 1
  void sokuteimenu_Change();  // the sample size
  void PushButton9_Action();  // "戻る"
  void PushButton6_Action();  // "測定"
  // Page 2
  void CheckBox2_Action();    // "両端揃え"
  void PushButton8_Action();  // "戻る"
  void PushButton7_Action();  // "OK"
  // Page 3
  void PushButton13_Action();  // "拡大表示"
  void PushButton1_Action();   // "LOAD"
  void PushButton4_Action();   // "DISCARD"
  void PushButton3_Action();   // ".acv"
  void PushButton10_Action();  // "画像を開く"
  void PushButton12_Action();  // "戻る"
  void PushButton2_Action();   // "初期化"

  // === window1_state.cpp: start and reset ================================
  void Event_Open();
  // The reset: back to the start state, keeping what a user would not want
  // to lose (scan name, points, measured table, options).
  void init();

  // === window1_scan.cpp: opening a chart scan ============================
  void Canvas1_Open();
  void Canvas1_DropObject(const platform::DragItem& obj);
  void OpenTifFile();
  void picinit();

  // === window1_picking.cpp: setting points with mouse and keys ===========
  bool Canvas1_MouseDown(int x, int y);
  void Canvas1_MouseDrag(int x, int y);
  void Canvas1_MouseUp(int x, int y);
  void Canvas1_MouseMove(int x, int y);
  void Canvas1_MouseEnter();
  void Canvas1_MouseExit();
  void Canvas1_Paint(platform::Graphics& g);
  // key: the typed text. Returns whether the key was consumed.
  bool Event_KeyDown(const QString& key);

  // === window1_overlays.cpp: what the scan view shows over the scan ======
  void DrawScreen();
  void DrawScreen1(int32_t p);

  // === window1_magnifier.cpp: the magnifier and the measured swatches ====
  void Canvas2_Open();
  void DrawLargeView(int32_t x, int32_t y);
  void PaintGrayrect();

  // === window1_measure.cpp: laying out, measuring, inverting =============
  void PushButton5_Action();  // "完了" on page 0
  void MesureSteps();
  void putds();

  // === window1_plot.cpp: drawing the curve plot ==========================
  // After a change of a curve: rebuilds both spline tables, draws a new
  // curve image p1 and shows it on g at (5, 5); an open enlarged editor is
  // redrawn too. c: colour of the original curve.
  void DrawCurve(platform::Graphics& g, const QColor& c);
  void plot_Paint(platform::Graphics& g);
  void curvedisp1_Action();  // "オリジナルカーブ"
  void curvedisp2_Action();  // "補正カーブ"

  // === window1_plotedit.cpp: dragging the corrected curve's points =======
  bool plot_MouseDown(int x, int y);
  void plot_MouseDrag(int x, int y);
  void plot_MouseUp(int x, int y);
  void plot_MouseMove(int x, int y);
  void plot_MouseEnter();
  void plot_MouseExit();

  // === window1_curvefiles.cpp: reading and writing curve files ===========
  bool OpenCurvefile();
  void OpenCurve();
  bool SaveCurvefile();

  // === window1_menus.cpp: the menu commands ==============================
  // Binds the program's menu commands to the shared items.
  void AddMenuHandlers();
  void Event_EnableMenuItems();
  // Each returns false, as a framework menu handler that leaves the command
  // to others would.
  bool opencurvemenu_Action();
  bool savecurvemenu_Action();
  bool initmenu_Action();
  bool opentifmenuitem_Action();
  bool aboutmenu_Action();
  bool Gammamenuitem_Action();
  bool Lagegraph_Action();

  // === The measurement state ==============================================
  // Used only by the window's own handlers; public so tests can look.
  platform::PicturePtr p1;  // the curve image, 256 x 256
  // The picked point, -1 for none: a measuring point 0..100 picked on the
  // measuring page until it is put down, or a corrected-curve point 0..15
  // while it is dragged on the plot. 0 at the start; "完了" sets -1 before
  // the measuring page shows.
  int32_t mDragging = 0;
  platform::PicturePtr Buf;                            // the magnifier image
  std::vector<int32_t> pp = std::vector<int32_t>(16);  // the steps (dot %)
  bool tenout = false;  // the layout check failed (order, or a point off the scan)
  QString fname;        // name of the open scan
  // Used by other classes too.
  std::vector<int32_t> basex = std::vector<int32_t>(3);  // the reference points
  std::vector<int32_t> basey = std::vector<int32_t>(3);
  platform::PicturePtr offpic;  // the scan view's image
  int32_t px = 0;               // the column and row pitch of the measuring points
  int32_t py = 0;
  std::vector<float> ds = std::vector<float>(101);       // measured table
  std::vector<int32_t> dsx = std::vector<int32_t>(101);  // the measuring points
  std::vector<int32_t> dsy = std::vector<int32_t>(101);
  platform::PicturePtr gspic;  // the chart scan, or null
  bool loaded = false;         // the original curve came from a curve file
  bool scanflg = false;        // a measurement was accepted ("OK")
  bool win2prop = false;       // the enlarged editor is open

  // The designed content size: the size and the least size at start and
  // after a reset, and the least the window is ever given.
  static constexpr int kDesignWidth = 788;
  static constexpr int kDesignHeight = 638;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // --- window1.cpp ---
  void build();
  bool pressDefaultButton();
  // Connects a newly opened enlarged editor to this window.
  void followEditor(Window2* editor);
  // Wherever the corrected curve is replaced from here (not edited on the
  // plot), an open editor's undo goes: it would put back a level of the
  // curve before.
  void forgetEditorUndo();

  // --- window1_form.cpp, window1_controls.cpp ---
  void connectHandlers();
  QPushButton* makeButton(QWidget* parent, const char* name, const QString& text, int left, int top,
                          int w, int h, int textSize = 12);
  QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int left, int top,
                    int w, int h, int textSize = 12);
  QCheckBox* makeCheckBox(QWidget* parent, const char* name, const QString& text, int left, int top,
                          int w, int h);
  platform::Canvas* makeCanvas(QWidget* parent, const char* name, int left, int top, int w, int h);
  QWidget* pageWidget(Page p) const;
  void makePercent(int i);
  platform::Rectangle* makeSwatch(const char* name, int i, int left, const QColor& fill);
  void makeGs1(int i);
  void makeGs(int i);
  void makeMultiline(QLabel* l);
  void place(QWidget* w, int left, int top, int width, int height);

  // --- window1_curvefiles.cpp ---
  // SaveCurvefile, saying so when the curve was not saved (".acv" and the
  // menu's "トーンカーブを新規保存").
  void saveCurve();

  // --- window1_pageflow.cpp ---
  // "戻る" of the measuring and results pages: the page before the one shown,
  // with the scan view and magnifier redrawn.
  void backOnePage();
  // "拡大表示": the editor beside the scan view, kept on the screen.
  void placeEditor(Window2* editor);

  // --- window1_scan.cpp ---
  // Fits a newly obtained scan to the screen, reads it at the fitted size and
  // shows it on the reference-point page. name: the file's name for the
  // title, fname and the log. dropped: the scan came by drag and drop, which
  // announces the shrinking.
  void showScan(core::ScanSource& scan, const QString& name, bool dropped);

  // --- window1_picking.cpp ---
  // Notes the key of every key press on the window before KeyDown runs, so
  // that KeyDown knows which key it is answering.
  void watchKeys();
  QObject* keyWatcher_ = nullptr;

  // --- window1_overlays.cpp ---
  // The sample size of the selected row of the size menu (3 .. 15).
  int sampleSize() const;
  // offpic made anew: the prompt when there is no scan (returns false), else
  // a copy of the scan, with the shade over all but the sample squares of
  // size s when dimmed is set.
  bool makeOffpic(bool dimmed, int s);
  // The reference-point marks drawn into offpic.
  void drawReferenceMarks();
  // Text size of the point labels, chosen by the scan view's width.
  int labelTextSize() const;
  // Text centred on x with its baseline at y, in the current colour.
  static void drawCentred(platform::Graphics& g, const QString& text, int x, int y);
  // The scan under the dimming shade, kept while the scan's pixels stay the
  // same (the dimmed overlay follows the pointer).
  const QImage& shadedScan(const QImage& scan);
  QImage shaded_;
  qint64 shadedKey_ = 0;

  // --- window1_magnifier.cpp ---
  // The magnifier's canvas of the page shown; none on the curve page.
  platform::Canvas* magnifierCanvas() const;

  // --- window1_plot.cpp ---
  // DrawCurve for this plot alone, where the editor needs no redrawing: no
  // curve has changed (display options, the pointer over the plot), or the
  // change was made in the editor.
  void drawPlot(platform::Graphics& g, const QColor& c);

  // --- The controls, in the order they are made ---
  platform::AnchorArea* content_ = nullptr;
  platform::Rectangle* Rectangle27_ = nullptr;
  std::array<QLabel*, 16> percent_{};
  std::array<platform::Rectangle*, 16> gs1_{};
  std::array<platform::Rectangle*, 16> gs_{};
  platform::Canvas* Canvas1_ = nullptr;
  platform::PagePanel* PagePanel1_ = nullptr;
  QPushButton* PushButton13_ = nullptr;
  QGroupBox* GroupBox1_ = nullptr;
  QPushButton* PushButton1_ = nullptr;
  QPushButton* PushButton4_ = nullptr;
  QGroupBox* GroupBox2_ = nullptr;
  QPushButton* PushButton3_ = nullptr;
  QCheckBox* CheckBox1_ = nullptr;
  QPushButton* PushButton10_ = nullptr;
  QPushButton* PushButton12_ = nullptr;
  QPushButton* PushButton2_ = nullptr;
  platform::Canvas* Canvas3_ = nullptr;
  QLabel* StaticText1_ = nullptr;
  platform::ImageWell* ImageWell1_ = nullptr;
  QLabel* StaticText2_ = nullptr;
  QComboBox* PopupMenu1_ = nullptr;
  QPushButton* PushButton5_ = nullptr;
  QPushButton* PushButton11_ = nullptr;
  platform::Canvas* Canvas2_ = nullptr;
  QLabel* StaticText3_ = nullptr;
  QLabel* StaticText5_ = nullptr;
  QComboBox* sokuteimenu_ = nullptr;
  QPushButton* PushButton9_ = nullptr;
  QPushButton* PushButton6_ = nullptr;
  platform::Canvas* Canvas4_ = nullptr;
  QLabel* StaticText4_ = nullptr;
  QPushButton* PushButton8_ = nullptr;
  QPushButton* PushButton7_ = nullptr;
  spline* plot_ = nullptr;
  QCheckBox* curvedisp2_ = nullptr;
  QCheckBox* curvedisp1_ = nullptr;
  QLabel* StaticText6_ = nullptr;
  QCheckBox* CheckBox2_ = nullptr;
};
