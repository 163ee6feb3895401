// The gamma calculator window: how it is fetched and built, and its
// handlers.

#include "auxwindows/gammawin.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>

#include "auxwindows/editfld.h"
#include "core/gamma.h"
#include "platform/base/picture.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "ui/menu.h"
#include "ui/singleinstance.h"

namespace {

ui::SingleInstance<GammaWin> g_open;

QFont TextFont() {
  // Stands in for the Mac's "Osaka": a Japanese sans-serif at the designed
  // pixel size.
  QFont f(platform::DefaultFontFamily());
  f.setPixelSize(12);
  return f;
}

void SetBlackText(QWidget* w) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::WindowText, Qt::black);
  pal.setColor(QPalette::Text, Qt::black);
  pal.setColor(QPalette::Base, Qt::white);
  w->setPalette(pal);
}

}  // namespace

GammaWin* GammaWin::instance() {
  return g_open.get([] { new GammaWin; });
}

bool GammaWin::exists() { return g_open.exists(); }

GammaWin::GammaWin()
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint) {
  g_open.opening(this);
  setAttribute(Qt::WA_DeleteOnClose);
  Layout();
  CreateControls();
  StaticText1_Open();
  Event_Open();
}

void GammaWin::Layout() {
  setObjectName("GammaWin");
  setMenuBar(Menu::instance()->buildMenuBar(this));
  setWindowTitle(QStringLiteral("ガンマ計算機"));
  content_ = new QWidget(this);
  content_->setObjectName("content");
  content_->setFont(TextFont());
  content_->setFixedSize(kWidth, kHeight);
  setCentralWidget(content_);
  // Not resizable: the window is the menu bar over the fixed content, and
  // follows the menu bar's height if that changes.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void GammaWin::CreateControls() {
  EditField2_ = new EditFld(content_);
  EditField2_->setObjectName("EditField2");
  EditField2_->setGeometry(135, 75, 40, 22);
  EditField2_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  SetBlackText(EditField2_);

  PushButton1_ = new QPushButton(QStringLiteral("計算"), content_);
  PushButton1_->setObjectName("PushButton1");
  PushButton1_->setGeometry(121, 122, 69, 20);
  PushButton1_->setAutoDefault(false);
  // As on the Mac, a click on the button leaves the focus in the field, so
  // the calculation reads what was typed and does its own range check; the
  // button is still reached with Tab.
  PushButton1_->setFocusPolicy(Qt::TabFocus);
  connect(PushButton1_, &QPushButton::clicked, this, &GammaWin::PushButton1_Action);

  StaticText1_ =
      new platform::Label(QStringLiteral("数値を入力して「計算」ボタンを押してください"), content_);
  StaticText1_->setObjectName("StaticText1");
  StaticText1_->setGeometry(40, 173, 233, 89);
  StaticText1_->setTextFormat(Qt::PlainText);
  StaticText1_->setWordWrap(true);
  StaticText1_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  SetBlackText(StaticText1_);

  StaticText2_ = new platform::Label(QStringLiteral("%"), content_);
  StaticText2_->setObjectName("StaticText2");
  StaticText2_->setGeometry(179, 75, 20, 20);
  StaticText2_->setTextFormat(Qt::PlainText);
  StaticText2_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  SetBlackText(StaticText2_);
}

void GammaWin::Show() {
  show();
  raise();
  activateWindow();
}

void GammaWin::StaticText1_Open() {
  // The calculator has none of the main window's commands; the main window
  // enables them again when it next updates its menus.
  opencurvemenu()->setEnabled(false);
  savecurvemenu()->setEnabled(false);
  opentifmenuitem()->setEnabled(false);
  initmenu()->setEnabled(false);
  Gammamenuitem()->setEnabled(true);
  Lagegraph()->setEnabled(false);
}

void GammaWin::Event_Open() { EditField2_->setFocus(Qt::OtherFocusReason); }

void GammaWin::PushButton1_Action() {
  const core::GammaResult result = core::CalculateGamma(EditField2_->text());
  if (result.kind == core::GammaResult::Refused) {
    platform::Dialogs::MsgBox(QString());
    EditField2_->setText(QString());
    EditField2_->setFocus(Qt::OtherFocusReason);
    return;
  }
  StaticText1_->setText(core::GammaText(result));
}

void GammaWin::closeEvent(QCloseEvent* event) {
  // Closed is gone, although the object lingers until it is deleted: the
  // next access makes a new window.
  g_open.closed(this);
  event->accept();
}
