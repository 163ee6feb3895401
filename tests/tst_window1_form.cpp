// The main window's form as built, before its Open event runs: controls,
// positions in window coordinates, captions, selections and how the form
// follows a wider window.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>

#include "mainwindow/window1.h"
#include "platform/base/picture.h"
#include "tests/support/window1_fixture.h"
#include "ui/spline.h"

using testsupport::windowRect;

// One window, built once in initTestCase, is shared by every slot, so a slot that changes the
// page, a handler or the window's size puts it back before it ends.
class TestWindow1Form : public QObject {
  Q_OBJECT
  std::unique_ptr<Window1> w;

 private slots:
  void initTestCase() {
    testsupport::prepareProgram();
    // Program preparation comes before the window is built, and every later slot reads this one
    // instance.
    w = std::make_unique<Window1>(Window1::FormOnly);
  }
  void cleanupTestCase() { w.reset(); }

  // Design numbers: the page panel starts at x 508 and is 280 wide, so it ends at 788, the
  // window's right edge; the frame spans x 443 to 504, between the canvas and the panel.
  void windowAsDesigned() {
    QCOMPARE(w->Title(), QString("Gradimet"));
    QCOMPARE(w->Width(), 788);
    QCOMPARE(w->Height(), 638);
    QCOMPARE(w->centralWidget()->minimumSize(), QSize(788, 638));
    // The window's least size is its own, menu bar included.
    QCOMPARE(w->minimumSize(), w->size());
    // The first of the four pages shows first.
    QCOMPARE(w->PagePanel1()->Value(), 0);
    QCOMPARE(w->PagePanel1()->PanelCount(), 4);
    QCOMPARE(windowRect(w->Canvas1()), QRect(0, 0, 377, 639));
    QCOMPARE(windowRect(w->PagePanel1()), QRect(508, 0, 280, 576));
    QCOMPARE(windowRect(w->Rectangle27()), QRect(443, 2, 62, 514));
    QCOMPARE(w->Rectangle27()->BorderWidth(), 1);
    QCOMPARE(w->Rectangle27()->FillColor(), QColor(255, 255, 255));
  }

  // Nominal grays are 255 times the share of white, truncated: 50% gives 255 × 0.5 = 127.5, so
  // 127; 98% gives 5.1, so 5; 15% gives 216.75, so 216.
  void swatchColumn_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("nominal");
    const char* labels[] = {"100%", "98%", "95%", "90%", "80%", "70%", "60%", "50%",
                            "40%",  "30%", "20%", "15%", "10%", "5%",  "2%",  "0%"};
    const int grays[] = {0, 5, 12, 25, 51, 76, 102, 127, 153, 178, 204, 216, 229, 242, 249, 255};
    // Rows are named by index, so a failure names the row at fault.
    for (int i = 0; i < 16; ++i) QTest::addRow("row %d", i) << i << QString(labels[i]) << grays[i];
  }
  void swatchColumn() {
    QFETCH(int, row);
    QFETCH(QString, label);
    QFETCH(int, nominal);
    QCOMPARE(w->percent(row)->text(), label);
    QVERIFY(w->percent(row)->alignment() & Qt::AlignRight);
    // Rows are 32 pixels apart, and the swatches sit inside the frame's one-pixel border: row 0
    // starts at y 3, just below the frame's top at 2, and row 15 ends at 3 + 480 + 32 = 515, just
    // above the frame's bottom at 516.
    QCOMPARE(windowRect(w->percent(row)), QRect(392, 6 + 32 * row, 40, 20));
    QCOMPARE(w->gs1(row)->FillColor(), QColor(nominal, nominal, nominal));
    // The right swatch of every row starts white and borderless, whatever its row.
    QCOMPARE(w->gs(row)->FillColor(), QColor(255, 255, 255));
    QCOMPARE(windowRect(w->gs1(row)), QRect(444, 3 + 32 * row, 30, 32));
    QCOMPARE(windowRect(w->gs(row)), QRect(474, 3 + 32 * row, 30, 32));
    QCOMPARE(w->gs(row)->BorderWidth(), 0);
    // The swatches lie above the frame.
    const QObjectList stacking = w->centralWidget()->children();
    // children() lists siblings from bottom to top, so a later index means the swatch is painted
    // over the frame.
    QVERIFY(stacking.indexOf(w->gs(row)) > stacking.indexOf(w->Rectangle27()));
    QVERIFY(stacking.indexOf(w->gs1(row)) > stacking.indexOf(w->Rectangle27()));
  }

  void labelsGiveTheSteps() {
    QList<int> steps;
    for (int i = 0; i < 16; ++i) {
      const QString t = w->percent(i)->text();
      // Dropping the trailing '%' leaves the number, so "0%" parses as 0; the list checks that the
      // steps fall from 100 to 0 in this order.
      steps << t.left(t.size() - 1).toInt();
    }
    QCOMPARE(steps, (QList<int>{100, 98, 95, 90, 80, 70, 60, 50, 40, 30, 20, 15, 10, 5, 2, 0}));
  }

  // The rows read controls from w, which exists here because QtTest runs initTestCase before any
  // test's data function.
  void controlsInWindowCoordinates_data() {
    QTest::addColumn<QWidget*>("control");
    QTest::addColumn<int>("page");
    QTest::addColumn<QRect>("rect");
    struct Row {
      const char* name;
      QWidget* c;
      int page;
      QRect r;
    } rows[] = {
        {"Canvas3", w->Canvas3(), 0, {550, 29, 200, 200}},
        {"StaticText1", w->StaticText1(), 0, {528, 252, 114, 135}},
        {"ImageWell1", w->ImageWell1(), 0, {649, 263, 120, 216}},
        {"StaticText2", w->StaticText2(), 0, {529, 391, 100, 20}},
        {"PopupMenu1", w->PopupMenu1(), 0, {539, 412, 54, 20}},
        {"PushButton5", w->PushButton5(), 0, {528, 454, 88, 20}},
        {"PushButton11", w->PushButton11(), 0, {528, 496, 88, 20}},
        {"Canvas2", w->Canvas2(), 1, {550, 29, 200, 200}},
        {"StaticText3", w->StaticText3(), 1, {550, 263, 200, 124}},
        {"StaticText5", w->StaticText5(), 1, {570, 390, 89, 20}},
        {"sokuteimenu", w->sokuteimenu(), 1, {660, 387, 80, 20}},
        {"PushButton9", w->PushButton9(), 1, {550, 459, 69, 20}},
        {"PushButton6", w->PushButton6(), 1, {671, 459, 69, 20}},
        {"Canvas4", w->Canvas4(), 2, {550, 29, 200, 200}},
        {"StaticText4", w->StaticText4(), 2, {550, 263, 200, 124}},
        {"PushButton8", w->PushButton8(), 2, {550, 459, 69, 20}},
        {"PushButton7", w->PushButton7(), 2, {671, 459, 69, 20}},
        {"CheckBox2", w->CheckBox2(), 2, {671, 518, 115, 20}},
        {"PushButton13", w->PushButton13(), 3, {702, 320, 69, 20}},
        {"GroupBox1", w->GroupBox1(), 3, {515, 355, 122, 110}},
        {"PushButton1", w->PushButton1(), 3, {540, 387, 80, 20}},
        {"PushButton4", w->PushButton4(), 3, {540, 419, 80, 20}},
        {"GroupBox2", w->GroupBox2(), 3, {649, 352, 122, 110}},
        {"PushButton3", w->PushButton3(), 3, {670, 387, 80, 20}},
        {"CheckBox1", w->CheckBox1(), 3, {670, 419, 80, 20}},
        {"PushButton10", w->PushButton10(), 3, {542, 484, 80, 20}},
        {"PushButton12", w->PushButton12(), 3, {544, 518, 80, 20}},
        {"PushButton2", w->PushButton2(), 3, {670, 483, 80, 20}},
        {"plot", w->plot(), 3, {515, 49, 266, 266}},
        {"curvedisp2", w->curvedisp2(), 3, {639, 15, 132, 20}},
        {"curvedisp1", w->curvedisp1(), 3, {523, 15, 114, 20}},
        {"StaticText6", w->StaticText6(), 3, {519, 323, 169, 20}},
    };
    // Each row is named after its control, so a failure names it.
    for (const Row& r : rows) QTest::newRow(r.name) << r.c << r.page << r.r;
  }
  void controlsInWindowCoordinates() {
    QFETCH(QWidget*, control);
    QFETCH(int, page);
    QFETCH(QRect, rect);
    // A missing control fails here instead of crashing in windowRect.
    QVERIFY(control);
    QCOMPARE(windowRect(control), rect);
    // isAncestorOf also holds for controls nested deeper, such as the buttons inside the page-3
    // group boxes.
    QVERIFY(w->PagePanel1()->page(page)->isAncestorOf(control));
  }

  void groupBoxesHoldTheirButtons() {
    QCOMPARE(w->PushButton1()->parentWidget(), w->GroupBox1());
    QCOMPARE(w->PushButton4()->parentWidget(), w->GroupBox1());
    QCOMPARE(w->PushButton3()->parentWidget(), w->GroupBox2());
    QCOMPARE(w->CheckBox1()->parentWidget(), w->GroupBox2());
    QCOMPARE(w->GroupBox1()->title(), QString("カーブの読込"));
    QCOMPARE(w->GroupBox2()->title(), QString("カーブの保存"));
  }

  void captions_data() {
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    // Captions are read while the data is built; captions() only compares the stored pair.
    QTest::newRow("PushButton13") << w->PushButton13()->text() << "拡大表示";
    QTest::newRow("PushButton1") << w->PushButton1()->text() << "LOAD";
    QTest::newRow("PushButton4") << w->PushButton4()->text() << "DISCARD";
    QTest::newRow("PushButton3") << w->PushButton3()->text() << ".acv";
    QTest::newRow("CheckBox1") << w->CheckBox1()->text() << "QTR mode";
    QTest::newRow("PushButton10") << w->PushButton10()->text() << "画像を開く";
    QTest::newRow("PushButton12") << w->PushButton12()->text() << "戻る";
    QTest::newRow("PushButton2") << w->PushButton2()->text() << "初期化";
    QTest::newRow("StaticText2") << w->StaticText2()->text() << "設定する点番号";
    QTest::newRow("PushButton5") << w->PushButton5()->text() << "完了";
    QTest::newRow("PushButton11") << w->PushButton11()->text() << "画像再選択";
    QTest::newRow("StaticText5") << w->StaticText5()->text() << "測定点サイズ";
    QTest::newRow("PushButton9") << w->PushButton9()->text() << "戻る";
    QTest::newRow("PushButton6") << w->PushButton6()->text() << "測定";
    QTest::newRow("PushButton8") << w->PushButton8()->text() << "戻る";
    QTest::newRow("PushButton7") << w->PushButton7()->text() << "OK";
    QTest::newRow("CheckBox2") << w->CheckBox2()->text() << "両端揃え";
    QTest::newRow("curvedisp2") << w->curvedisp2()->text() << "補正カーブ";
    QTest::newRow("curvedisp1") << w->curvedisp1()->text() << "オリジナルカーブ";
  }
  void captions() {
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
  }

  void helpTexts() {
    const QString t1 = w->StaticText1()->text();
    // Full-width digits and a wave dash, not their ASCII look-alikes.
    QVERIFY(t1.startsWith(QString::fromUtf8("右図\uFF11\u301C\uFF13の点を")));
    QVERIFY(!t1.contains('\n'));
    QVERIFY(t1.endsWith("基準点番号が変わります。"));
    // One line break each, before the closing instruction.
    QCOMPARE(w->StaticText3()->text().count('\n'), 1);
    QVERIFY(w->StaticText3()->text().endsWith(
        "が青くなります。上の拡大表示を見ながら移動先を再度クリックすると、"
        "その場所に測定点が移動します。\n準備ができたら「測定」のボタンを押してください。"));
    QCOMPARE(w->StaticText4()->text().count('\n'), 1);
    QVERIFY(
        w->StaticText4()->text().endsWith("確認してください。\nこれでよければ「OK」ボタンを押すと測"
                                          "定データからトーンカーブを作成します。"));
    // Word wrap and top alignment let the long texts break inside their fixed boxes and start at
    // the top edge.
    for (QLabel* l : {w->StaticText1(), w->StaticText3(), w->StaticText4()}) {
      QVERIFY(l->wordWrap());
      QVERIFY(l->alignment() & Qt::AlignTop);
    }
  }

  void helpTextsFitTheirBoxes() {
    for (QLabel* l : {w->StaticText1(), w->StaticText3(), w->StaticText4()}) {
      // A label that is not a platform::Label fails here, since only that type can report
      // TextHeight.
      auto* label = qobject_cast<platform::Label*>(l);
      QVERIFY(label);
      // The label's object name goes into the failure message, which tells the three labels apart.
      QVERIFY2(label->TextHeight() <= label->height(), qPrintable(label->objectName()));
    }
  }

  // pixelSize is -1 for a font given in points, so these checks also require that the sizes were
  // set in pixels.
  void textSizes() {
    for (QWidget* c :
         std::initializer_list<QWidget*>{w->PushButton13(), w->StaticText1(), w->StaticText6()})
      QCOMPARE(c->font().pixelSize(), 10);
    for (QWidget* c : std::initializer_list<QWidget*>{
             w->PushButton5(), w->percent(0), w->sokuteimenu(), w->CheckBox2(), w->GroupBox1(),
             w->StaticText3(), w->curvedisp1()})
      QCOMPARE(c->font().pixelSize(), 12);
    // One button stands for the whole form when the family is checked.
    QCOMPARE(w->PushButton5()->font().family(), platform::DefaultFontFamily());
  }

  void selectionsAndChecks() {
    QCOMPARE(w->PopupMenu1()->count(), 3);
    QCOMPARE(w->PopupMenu1()->currentText(), QString("1"));
    QCOMPARE(w->sokuteimenu()->count(), 7);
    // Index 3 of the seven items is the default sample size.
    QCOMPARE(w->sokuteimenu()->currentIndex(), 3);
    QCOMPARE(w->sokuteimenu()->currentText(), QString(" 9x9"));
    // The first two characters of every row are the sample size.
    QList<int> sizes;
    for (int i = 0; i < w->sokuteimenu()->count(); ++i)
      sizes << w->sokuteimenu()->itemText(i).left(2).trimmed().toInt();
    QCOMPARE(sizes, (QList<int>{3, 5, 7, 9, 11, 13, 15}));
    QVERIFY(w->curvedisp1()->isChecked());
    QVERIFY(w->curvedisp2()->isChecked());
    QVERIFY(!w->CheckBox1()->isChecked());
    QVERIFY(!w->CheckBox2()->isChecked());
  }

  // Comparing against a one-element list checks both that there is exactly one default button and
  // which one it is, in page order 0 to 3.
  void oneDefaultButtonPerPage() {
    QPushButton* expected[] = {w->PushButton5(), w->PushButton6(), w->PushButton7(),
                               w->PushButton10()};
    for (int p = 0; p < 4; ++p) {
      QList<QPushButton*> defaults;
      for (QPushButton* b : w->PagePanel1()->page(p)->findChildren<QPushButton*>())
        if (b->isDefault()) defaults << b;
      QCOMPARE(defaults, QList<QPushButton*>{expected[p]});
    }
  }

  // The back button on the curve page starts both hidden and disabled.
  void curvePageBackButtonHiddenAndDisabled() {
    QVERIFY(w->PushButton12()->isHidden());
    QVERIFY(!w->PushButton12()->isEnabled());
  }

  void settingThePageRaisesChange() {
    int changes = 0;
    // The handler is saved so it can be restored, because later slots share this window.
    auto saved = w->PagePanel1()->Change;
    w->PagePanel1()->Change = [&] { ++changes; };
    w->PagePanel1()->setValue(2);
    w->PagePanel1()->setValue(2);  // the same page again
    w->PagePanel1()->setValue(7);  // no such page: ignored
    // Two calls mean Change fires on every set to a page that exists, even one already shown,
    // while 7 is past the last of the four pages and changes nothing.
    QCOMPARE(changes, 2);
    QCOMPARE(w->PagePanel1()->Value(), 2);
    // Going back to page 0 still runs the counting handler, which is only swapped out on the next
    // line.
    w->PagePanel1()->setValue(0);
    w->PagePanel1()->Change = saved;
  }

  void widerWindowKeepsRightHandControlsAtTheRightEdge() {
    const QRect canvas = windowRect(w->Canvas1());
    struct Watched {
      QWidget* c;
      QRect before;
    };
    QList<Watched> watched;
    // Every control to the right of the canvas is recorded with its design rectangle, including
    // ones on other pages and inside group boxes.
    for (QWidget* c : std::initializer_list<QWidget*>{
             w->Rectangle27(), w->percent(0), w->gs1(15), w->gs(7), w->PagePanel1(), w->plot(),
             w->PushButton1(), w->CheckBox1(), w->PushButton13(), w->StaticText6(), w->CheckBox2()})
      watched << Watched{c, windowRect(c)};

    // 788 + 300 = 1088: each watched control should move right by the same 300 pixels, while the
    // canvas at the left keeps its place.
    w->setWidth(788 + 300);
    QCOMPARE(w->Width(), 1088);
    QCOMPARE(windowRect(w->Canvas1()), canvas);
    for (const Watched& x : watched) QCOMPARE(windowRect(x.c), x.before.translated(300, 0));

    // Narrower than the minimum is not possible; back to the design.
    w->setContentSize(500, 400);
    // Both sides are clamped to the minimum, 500 to 788 and 400 to 638, which is the design size,
    // so every watched control is back where it was for later slots.
    QCOMPARE(w->Width(), 788);
    QCOMPARE(w->Height(), 638);
    for (const Watched& x : watched) QCOMPARE(windowRect(x.c), x.before);
  }
};

// QTEST_MAIN creates a full application object, which widgets need, unlike the appless main of the
// directory tests.
QTEST_MAIN(TestWindow1Form)
#include "tst_window1_form.moc"
