#include "auxwindows/window3.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "auxwindows/labelfont.h"
#include "platform/canvas.h"
#include "ui/bundle.h"
#include "ui/singleinstance.h"

namespace {

ui::SingleInstance<Window3> g_open;

const int kTimerPeriod = 3000;
int timerPeriodOverride = 0;

std::function<void()>& showMainWindowHook() {
  static std::function<void()> hook;
  return hook;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& geometry, const QFont& font,
                  bool multiLine) {
  QLabel* label = auxwindows::MakeLabel(parent, text, geometry, font, multiLine, Qt::AlignLeft);
  return label;
}

}  // namespace

Window3* Window3::instance() {
  return g_open.get([] { new Window3(); });
}

void Window3::setShowMainWindow(std::function<void()> show) {
  showMainWindowHook() = std::move(show);
}

void Window3::setTimerPeriodForTesting(int milliseconds) { timerPeriodOverride = milliseconds; }

Window3::Window3() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
  // A window still being built counts as the open one.
  g_open.opening(this);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("名称未設定"));
  resize(477, 241);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - rect().center());
  }
  CreateControls();
  // The timer counts from the window's creation and dies with the window.
  Timer1_->start();
}

void Window3::CreateControls() {
  const QString verdana = QStringLiteral("Verdana");
  name_ = MakeLabel(this, QStringLiteral("Gradimet"), QRect(190, 24, 112, 20),
                    auxwindows::LabelFont(verdana, 14, true), false);
  Icon_ = new platform::Canvas(this);
  Icon_->setGeometry(32, 39, 128, 128);
  Icon_->Paint = [this](platform::Graphics& g) { Icon_Paint(g); };
  version_ = MakeLabel(this, QStringLiteral("version 1.3.2"), QRect(190, 53, 236, 14),
                       auxwindows::LabelFont(verdana, 10), false);
  Label1_ = MakeLabel(this, QStringLiteral("Copyright © 2026 the Gradimet developers"),
                      QRect(190, 80, 254, 32), auxwindows::LabelFont(verdana, 10), true);
  Label4_ = MakeLabel(this, QStringLiteral("Thank you for your support!"), QRect(190, 179, 247, 20),
                      auxwindows::LabelFont(verdana, 14, true), false);
  Timer1_ = new QTimer(this);
  Timer1_->setInterval(timerPeriodOverride > 0 ? timerPeriodOverride : kTimerPeriod);
  Timer1_->setSingleShot(false);
  connect(Timer1_, &QTimer::timeout, this, &Window3::Timer1_Action);
}

void Window3::Icon_Paint(platform::Graphics& g) {
  // The canvas keeps its pixels between paints; start from the bare
  // background (which is all it shows without the picture).
  g.ForeColor = Icon_->palette().color(QPalette::Window);
  g.FillRect(0, 0, g.Width(), g.Height());
  if (platform::PicturePtr pic = Bundle::IconPicture()) g.DrawPicture(*pic, 0, 0);
}

void Window3::Timer1_Action() {
  showMainWindowOnce();
  close();
}

void Window3::showMainWindowOnce() {
  if (mainShown_) return;
  mainShown_ = true;
  Timer1_->stop();
  if (showMainWindowHook()) showMainWindowHook()();
}

void Window3::closeEvent(QCloseEvent* event) {
  // Closed before its time (the window manager's close, for one): the main
  // window comes up now instead of never.
  showMainWindowOnce();
  // Closed is gone, although the object lingers until it is deleted.
  g_open.closed(this);
  event->accept();
}

void Window3::paintEvent(QPaintEvent*) {
  // A plain box has no frame of its own; a hairline keeps it apart from
  // whatever lies behind it.
  QPainter p(this);
  p.setPen(palette().color(QPalette::Mid));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}
