// The 83 controls of the main window, made in their designed order (a later
// control lies above an earlier one where they overlap).

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "core/inversion.h"
#include "mainwindow/window1.h"
#include "ui/spline.h"

namespace {

const char kHelpPage0[] =
    "右図１〜３の点を左のスキャン画像上でクリックしてください。何回でもやり直しできます。矢印キーで"
    "移動もできます。タブキーを押すと基準点番号が変わります。";
const char kHelpPage1[] =
    "移動したい測定点をクリックすると選択された測定点が青くなります。上の拡大表示を見ながら移動先を"
    "再度クリックすると、その場所に測定点が移動します。\n準備ができたら「測定」のボタンを押してくだ"
    "さい。";
const char kHelpPage2[] =
    "測定結果が各測定点の下に青色で表示されています。測定しなおす場合は「戻る」ボタンをクリックして"
    "前の画面に戻って測定点を確認してください。\nこれでよければ「OK」ボタンを押すと測定データからト"
    "ーンカーブを作成します。";

}  // namespace

// The swatch column shows the steps top to bottom; the captions are where
// the window reads its steps from when it opens.
void Window1::makePercent(int i) {
  const int p = core::kStepPercents[i];
  QLabel* l = makeLabel(content_, "percent", QString::number(p) + "%", 392, 6 + 32 * i, 40, 20);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  l->setProperty("Index", i);
  content_->anchorRight(l);
  percent_[i] = l;
}

platform::Rectangle* Window1::makeSwatch(const char* name, int i, int left, const QColor& fill) {
  auto* r = new platform::Rectangle(content_);
  r->setObjectName(name);
  r->setProperty("Index", i);
  r->setBorderWidth(0);
  r->setBorderColors(QColor(0, 0, 0), QColor(0, 0, 0));
  r->setFillColor(fill);
  place(r, left, 3 + 32 * i, 30, 32);
  content_->anchorRight(r);
  return r;
}

void Window1::makeGs1(int i) {
  const int level = 255 * (100 - core::kStepPercents[i]) / 100;  // floor: never negative
  gs1_[i] = makeSwatch("gs1", i, 444, QColor(level, level, level));
}

void Window1::makeGs(int i) { gs_[i] = makeSwatch("gs", i, 474, QColor(255, 255, 255)); }

void Window1::makeMultiline(QLabel* l) {
  l->setWordWrap(true);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Lines as close as the Mac's Japanese system font sets them, so that the
  // help texts fit their boxes with the wider-spaced fonts found here.
  if (auto* label = qobject_cast<platform::Label*>(l)) label->setLineSpacing(1.25);
}

void Window1::CreateControls0() {
  Rectangle27_ = new platform::Rectangle(content_);
  Rectangle27_->setObjectName("Rectangle27");
  Rectangle27_->setBorderWidth(1);
  Rectangle27_->setBorderColors(QColor(0, 0, 0), QColor(0, 0, 0));
  Rectangle27_->setFillColor(QColor(255, 255, 255));
  place(Rectangle27_, 443, 2, 62, 514);
  content_->anchorRight(Rectangle27_);

  for (int i = 0; i <= 12; ++i) makePercent(i);
  for (int i = 0; i <= 12; ++i) makeGs1(i);
  for (int i = 0; i <= 2; ++i) makeGs(i);
}

void Window1::CreateControls1() {
  for (int i = 3; i <= 12; ++i) makeGs(i);
  makePercent(13);
  makePercent(14);
  makeGs1(13);
  makePercent(15);
  makeGs1(14);
  makeGs(13);
  makeGs1(15);
  makeGs(14);
  makeGs(15);

  Canvas1_ = makeCanvas(content_, "Canvas1", 0, 0, 377, 639);

  PagePanel1_ = new platform::PagePanel(4, content_);
  PagePanel1_->setObjectName("PagePanel1");
  place(PagePanel1_, 508, 0, 280, 576);
  content_->anchorRight(PagePanel1_);

  // The curve page (first part).
  QWidget* p3 = pageWidget(Page::Curve);
  // Without an anchor of its own each of the page's controls moves with its
  // page when the window widens, as the anchored ones do.
  PushButton13_ = makeButton(p3, "PushButton13", "拡大表示", 702, 320, 69, 20, 10);
  GroupBox1_ = new QGroupBox("カーブの読込", p3);
  GroupBox1_->setObjectName("GroupBox1");
  place(GroupBox1_, 515, 355, 122, 110);
  PushButton1_ = makeButton(GroupBox1_, "PushButton1", "LOAD", 540, 387, 80, 20);
  PushButton4_ = makeButton(GroupBox1_, "PushButton4", "DISCARD", 540, 419, 80, 20);
  GroupBox2_ = new QGroupBox("カーブの保存", p3);
  GroupBox2_->setObjectName("GroupBox2");
  place(GroupBox2_, 649, 352, 122, 110);
  PushButton3_ = makeButton(GroupBox2_, "PushButton3", ".acv", 670, 387, 80, 20);
  CheckBox1_ = makeCheckBox(GroupBox2_, "CheckBox1", "QTR mode", 670, 419, 80, 20);
  PushButton10_ = makeButton(p3, "PushButton10", "画像を開く", 542, 484, 80, 20);
  PushButton10_->setDefault(true);
  PushButton12_ = makeButton(p3, "PushButton12", "戻る", 544, 518, 80, 20);
  PushButton12_->setVisible(false);
  PushButton12_->setEnabled(false);
}

void Window1::CreateControls2() {
  QWidget* p3 = pageWidget(Page::Curve);
  PushButton2_ = makeButton(p3, "PushButton2", "初期化", 670, 483, 80, 20);

  // The reference-point page.
  QWidget* p0 = pageWidget(Page::ReferencePoints);
  Canvas3_ = makeCanvas(p0, "Canvas3", 550, 29, 200, 200);
  StaticText1_ =
      makeLabel(p0, "StaticText1", QString::fromUtf8(kHelpPage0), 528, 252, 114, 135, 10);
  makeMultiline(StaticText1_);
  ImageWell1_ = new platform::ImageWell(p0);
  ImageWell1_->setObjectName("ImageWell1");
  place(ImageWell1_, 649, 263, 120, 216);
  StaticText2_ = makeLabel(p0, "StaticText2", "設定する点番号", 529, 391, 100, 20);
  PopupMenu1_ = new platform::PopupMenu(p0);
  PopupMenu1_->setObjectName("PopupMenu1");
  PopupMenu1_->addItems({"1", "2", "3"});
  PopupMenu1_->setCurrentIndex(0);
  place(PopupMenu1_, 539, 412, 54, 20);
  PushButton5_ = makeButton(p0, "PushButton5", "完了", 528, 454, 88, 20);
  PushButton5_->setDefault(true);
  PushButton11_ = makeButton(p0, "PushButton11", "画像再選択", 528, 496, 88, 20);

  // The measuring page.
  QWidget* p1page = pageWidget(Page::Measuring);
  Canvas2_ = makeCanvas(p1page, "Canvas2", 550, 29, 200, 200);
  StaticText3_ =
      makeLabel(p1page, "StaticText3", QString::fromUtf8(kHelpPage1), 550, 263, 200, 124);
  makeMultiline(StaticText3_);
  StaticText5_ = makeLabel(p1page, "StaticText5", "測定点サイズ", 570, 390, 89, 20);
  sokuteimenu_ = new platform::PopupMenu(p1page);
  sokuteimenu_->setObjectName("sokuteimenu");
  // The first two characters of a row are the sample size in pixels.
  sokuteimenu_->addItems({" 3x3", " 5x5", " 7x7", " 9x9", "11x11", "13x13", "15x15"});
  sokuteimenu_->setCurrentIndex(3);
  place(sokuteimenu_, 660, 387, 80, 20);
  PushButton9_ = makeButton(p1page, "PushButton9", "戻る", 550, 459, 69, 20);
  PushButton6_ = makeButton(p1page, "PushButton6", "測定", 671, 459, 69, 20);
  PushButton6_->setDefault(true);

  // The results page.
  QWidget* p2 = pageWidget(Page::Results);
  Canvas4_ = makeCanvas(p2, "Canvas4", 550, 29, 200, 200);
  StaticText4_ = makeLabel(p2, "StaticText4", QString::fromUtf8(kHelpPage2), 550, 263, 200, 124);
  makeMultiline(StaticText4_);
  PushButton8_ = makeButton(p2, "PushButton8", "戻る", 550, 459, 69, 20);
  PushButton7_ = makeButton(p2, "PushButton7", "OK", 671, 459, 69, 20);
  PushButton7_->setDefault(true);

  // The curve page (the rest).
  plot_ = new spline(p3);
  plot_->setObjectName("plot");
  plot_->setFocusPolicy(Qt::NoFocus);
  place(plot_, 515, 49, 266, 266);
  curvedisp2_ = makeCheckBox(p3, "curvedisp2", "補正カーブ", 639, 15, 132, 20);
  curvedisp2_->setChecked(true);
  curvedisp1_ = makeCheckBox(p3, "curvedisp1", "オリジナルカーブ", 523, 15, 114, 20);
  curvedisp1_->setChecked(true);
  StaticText6_ = makeLabel(p3, "StaticText6", "", 519, 323, 169, 20, 10);

  // Back on the results page.
  CheckBox2_ = makeCheckBox(p2, "CheckBox2", "両端揃え", 671, 518, 115, 20);
}
