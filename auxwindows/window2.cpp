// The enlarged curve editor as a window: how it is fetched and built, its
// form, its keys and how it closes.

#include "auxwindows/window2.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

#include "auxwindows/labelfont.h"
#include "platform/base/color.h"
#include "platform/controls.h"
#include "ui/menu.h"
#include "ui/singleinstance.h"
#include "ui/spline.h"

namespace {

ui::SingleInstance<Window2> g_open;

}  // namespace

Window2* Window2::instance() {
  return g_open.get([] { new Window2; });
}

bool Window2::exists() { return g_open.exists(); }

Window2Notifier* Window2::notifier() {
  static Window2Notifier notifier;
  return &notifier;
}

void Window2::setOriginalLoaded(std::function<bool()> loaded) {
  originalLoaded_ = std::move(loaded);
}

bool Window2::originalLoaded() const { return originalLoaded_ && originalLoaded_(); }

Window2::Window2()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint) {
  // A window still being built counts as the open one.
  g_open.opening(this);
  setAttribute(Qt::WA_DeleteOnClose);
  Layout();
  CreateControls();
  connectHandlers();
  Event_Open();
}

Window2::~Window2() = default;

void Window2::Layout() {
  setObjectName("Window2");
  setWindowTitle(QStringLiteral("拡大表示"));
  setFont(auxwindows::LabelFont(platform::DefaultFontFamily(), 12));
  setFixedSize(kWidth, kHeight);
  // No menu bar of its own, but the shared one's shortcuts work here too;
  // the editor keeps Ctrl+Z for its own undo (see event()).
  Menu::instance()->shareShortcuts(this);
  // A new editor opens in the middle of the screen; "拡大表示" then moves it
  // beside the scan view.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void Window2::CreateControls() { CreateControls0(); }

void Window2::CreateControls0() {
  Lplot_ = new spline(this);
  Lplot_->setObjectName("Lplot");
  Lplot_->setGeometry(20, 14, 532, 532);

  PushButton1_ = new QPushButton(QStringLiteral("Close"), this);
  PushButton1_->setObjectName("PushButton1");
  PushButton1_->setGeometry(30, 558, 69, 20);
  PushButton1_->setAutoDefault(false);

  curvedisp1_ = new QCheckBox(QStringLiteral("オリジナルカーブ"), this);
  curvedisp1_->setObjectName("curvedisp1");
  curvedisp1_->setGeometry(311, 558, 114, 20);
  curvedisp1_->setChecked(true);

  curvedisp2_ = new QCheckBox(QStringLiteral("補正カーブ"), this);
  curvedisp2_->setObjectName("curvedisp2");
  curvedisp2_->setGeometry(458, 558, 94, 20);
  curvedisp2_->setChecked(true);

  auto* readout = new platform::Label(QString(), this);
  readout->setObjectName("StaticText1");
  readout->setTextFormat(Qt::PlainText);
  readout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  readout->setAutoFillBackground(true);
  QPalette pal = readout->palette();
  pal.setColor(QPalette::WindowText, Qt::black);
  readout->setPalette(pal);
  readout->setGeometry(118, 558, 166, 20);
  StaticText1_ = readout;

  // Tab order as made: the plot takes no focus.
  setTabOrder(PushButton1_, curvedisp1_);
  setTabOrder(curvedisp1_, curvedisp2_);
}

void Window2::connectHandlers() {
  Lplot_->MouseDown = [this](int x, int y) { return Lplot_MouseDown(x, y); };
  Lplot_->MouseDrag = [this](int x, int y) { Lplot_MouseDrag(x, y); };
  Lplot_->MouseUp = [this](int x, int y) { Lplot_MouseUp(x, y); };
  Lplot_->MouseMove = [this](int x, int y) { Lplot_MouseMove(x, y); };
  Lplot_->MouseEnter = [this] { Lplot_MouseEnter(); };
  Lplot_->MouseExit = [this] { Lplot_MouseExit(); };
  Lplot_->Paint = [this](platform::Graphics& g) { Lplot_Paint(g); };
  connect(PushButton1_, &QPushButton::clicked, this, &Window2::PushButton1_Action);
  connect(curvedisp1_, &QCheckBox::toggled, this, &Window2::curvedisp1_Action);
  connect(curvedisp2_, &QCheckBox::toggled, this, &Window2::curvedisp2_Action);
}

void Window2::Show() {
  show();
  raise();
  activateWindow();
}

int Window2::Left() const { return mapToGlobal(QPoint(0, 0)).x(); }
int Window2::Top() const { return mapToGlobal(QPoint(0, 0)).y(); }

void Window2::setLeft(int x) { move(pos() + QPoint(x - Left(), 0)); }

bool Window2::event(QEvent* e) {
  // The shared menu bar's "取り消し" carries Ctrl+Z as well. Claiming the
  // key here keeps it from being taken as that shortcut, so it always
  // arrives as a key press and reaches the undo.
  if (e->type() == QEvent::ShortcutOverride) {
    auto* ke = static_cast<QKeyEvent*>(e);
    if (ke->key() == Qt::Key_Z && (ke->modifiers() & Qt::ControlModifier)) {
      ke->accept();
      return true;
    }
  }
  return QWidget::event(e);
}

void Window2::keyPressEvent(QKeyEvent* e) {
  // Keys come here from whichever control has the focus, as none of them
  // uses Ctrl+Z.
  commandAtKey_ = e->modifiers() & Qt::ControlModifier;
  const bool consumed = Event_KeyDown(e->text());
  commandAtKey_ = false;
  if (!consumed) e->ignore();
}

void Window2::closeEvent(QCloseEvent* e) {
  e->accept();
  // From now on the accessor makes a new editor.
  g_open.closed(this);
  Event_Close();
}

void Window2::Event_Open() {
  // The main window knows of the editor before anything is drawn.
  emit notifier()->opened(this);
  DrawCurve(Lplot()->graphics(), platform::HSV(0, 0, 0.5));
  StaticText1()->setText(QString());
}

void Window2::Event_Close() { emit closed(closingByButton_); }

void Window2::PushButton1_Action() {
  // Unlike the close box, the button also takes the highlight off the scan;
  // the close tells which way it came.
  closingByButton_ = true;
  close();
}
