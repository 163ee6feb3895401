#include "auxwindows/aboutbox.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

#include "auxwindows/labelfont.h"
#include "platform/canvas.h"
#include "ui/bundle.h"
#include "ui/singleinstance.h"

namespace {

ui::SingleInstance<AquaAboutBoxLarge> g_open;

QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& geometry, const QFont& font,
                  bool multiLine) {
  QLabel* label = auxwindows::MakeLabel(parent, text, geometry, font, multiLine, Qt::AlignHCenter);
  // A click on a label is a click on the box.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

}  // namespace

AquaAboutBoxLarge* AquaAboutBoxLarge::instance() {
  return g_open.get([] { new AquaAboutBoxLarge(); });
}

AquaAboutBoxLarge::AquaAboutBoxLarge()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint) {
  // A window still being built counts as the open one.
  g_open.opening(this);
  setAttribute(Qt::WA_DeleteOnClose);
  // Left empty, the title bar would show the executable's lower-case name;
  // the box carries the program's name, as the message boxes do.
  setWindowTitle(QStringLiteral("Gradimet"));
  setFixedSize(286, 184);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - rect().center());
  }
  CreateControls();
}

void AquaAboutBoxLarge::CreateControls() {
  icon_ = new platform::Canvas(this);
  icon_->setGeometry(110, 8, 64, 64);
  icon_->Paint = [this](platform::Graphics& g) { icon_Paint(g); };
  icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
  const QString systemFont;  // the system font
  name_ = MakeLabel(this, QStringLiteral("Gradimet"), QRect(24, 84, 236, 19),
                    auxwindows::LabelFont(systemFont, 14, true), false);
  version_ = MakeLabel(this, QStringLiteral("version 1.3.2"), QRect(24, 111, 236, 12),
                       auxwindows::LabelFont(systemFont, 10), true);
  copyright_ = MakeLabel(this, QStringLiteral("Copyright © 2026 the Gradimet developers"),
                         QRect(24, 135, 236, 29), auxwindows::LabelFont(systemFont, 10), true);
}

void AquaAboutBoxLarge::Show() {
  show();
  raise();
  activateWindow();
}

void AquaAboutBoxLarge::icon_Paint(platform::Graphics& g) {
  // The canvas keeps its pixels between paints: start from the bare
  // background, or the icon's partly transparent edge would darken with
  // every paint. Without the picture the canvas stays bare.
  g.ForeColor = icon_->palette().color(QPalette::Window);
  g.FillRect(0, 0, g.Width(), g.Height());
  platform::PicturePtr pic = Bundle::IconPicture();
  if (!pic) return;
  // The mask goes onto the shared icon picture and stays there.
  platform::Picture* mask = pic->Mask(true);
  if (platform::PicturePtr maskPic = Bundle::IconMaskPicture())
    mask->graphics().DrawPicture(*maskPic, 0, 0);
  g.DrawPicture(*pic, 0, 0, 64, 64, 0, 0, 128, 128);
}

bool AquaAboutBoxLarge::Event_MouseDown(int, int) {
  close();
  return false;
}

void AquaAboutBoxLarge::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  Event_MouseDown(at.x(), at.y());
}

void AquaAboutBoxLarge::closeEvent(QCloseEvent* event) {
  // Closed is gone, although the object lingers until it is deleted: the
  // next access makes a new box.
  g_open.closed(this);
  event->accept();
}
