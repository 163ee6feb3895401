// The form: window settings, the helpers that make and place controls, and
// the connection of control events to the window's handlers.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>

#include "mainwindow/window1.h"
#include "platform/base/picture.h"
#include "ui/menu.h"
#include "ui/spline.h"

namespace {

QFont TextFont(int pixelSize) {
  // Stands in for the Mac's "Osaka" and "Hiragino Kaku Gothic": a Japanese
  // sans-serif at the designed pixel size.
  QFont f(platform::DefaultFontFamily());
  f.setPixelSize(pixelSize);
  return f;
}

// A content size never below the form's own, which the controls need even
// where the screen is shorter.
QSize AtLeastTheForm(int w, int h) {
  return QSize(w, h).expandedTo(QSize(Window1::kDesignWidth, Window1::kDesignHeight));
}

}  // namespace

void Window1::Layout() {
  setObjectName("Window1");
  setMenuBar(Menu::instance()->buildMenuBar(this));
  setWindowTitle("Gradimet");
  content_ = new platform::AnchorArea(this);
  content_->setObjectName("content");
  content_->setFont(TextFont(12));
  content_->setMaximumSize(32000, 32000);
  setCentralWidget(content_);
  setContentSize(kDesignWidth, kDesignHeight);
}

void Window1::CreateControls() {
  CreateControls0();
  CreateControls1();
  CreateControls2();
}

int Window1::Width() const { return content_->width(); }
int Window1::Height() const { return content_->height(); }
void Window1::setWidth(int w) { setContentSize(w, Height()); }
void Window1::setHeight(int h) { setContentSize(Width(), h); }

void Window1::setContentSize(int w, int h) { setContentSize(w, h, AtLeastTheForm(w, h)); }

void Window1::setContentSize(int w, int h, const QSize& least) {
  const QSize size = AtLeastTheForm(w, h);
  content_->setMinimumSize(least);
  // The window's own minimum (what the window manager is told) follows from
  // the content's, with the menu bar on systems that put it in the window.
  // It is settled first, so that it does not hold a shrinking window large.
  layout()->invalidate();
  layout()->activate();
  resize(size);
  // The window's own size includes the menu bar; size it so that the
  // content area gets its size.
  for (int tries = 0; tries < 2; ++tries) {
    layout()->invalidate();
    layout()->activate();
    const QSize off = size - content_->size();
    if (off.isNull()) break;
    resize(this->size() + off);
  }
  // Hidden widgets get their resize events only when shown; place the
  // anchored controls now.
  content_->relayout();
}

int Window1::Left() const { return content_->mapToGlobal(QPoint(0, 0)).x(); }
int Window1::Top() const { return content_->mapToGlobal(QPoint(0, 0)).y(); }

QWidget* Window1::pageWidget(Page p) const { return PagePanel1_->page(static_cast<int>(p)); }

// Controls are given in window coordinates; a control inside a page or a
// group box is placed relative to that parent.
void Window1::place(QWidget* w, int left, int top, int width, int height) {
  QPoint origin(0, 0);
  for (QWidget* p = w->parentWidget(); p && p != content_; p = p->parentWidget())
    origin += p->pos();
  w->setGeometry(left - origin.x(), top - origin.y(), width, height);
}

QPushButton* Window1::makeButton(QWidget* parent, const char* name, const QString& text, int left,
                                 int top, int w, int h, int textSize) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  if (textSize != 12) b->setFont(TextFont(textSize));
  place(b, left, top, w, h);
  return b;
}

QLabel* Window1::makeLabel(QWidget* parent, const char* name, const QString& text, int left,
                           int top, int w, int h, int textSize) {
  auto* l = new platform::Label(text, parent);
  l->setObjectName(name);
  if (textSize != 12) l->setFont(TextFont(textSize));
  l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  l->setTextFormat(Qt::PlainText);
  place(l, left, top, w, h);
  return l;
}

QCheckBox* Window1::makeCheckBox(QWidget* parent, const char* name, const QString& text, int left,
                                 int top, int w, int h) {
  auto* c = new QCheckBox(text, parent);
  c->setObjectName(name);
  place(c, left, top, w, h);
  return c;
}

platform::Canvas* Window1::makeCanvas(QWidget* parent, const char* name, int left, int top, int w,
                                      int h) {
  auto* c = new platform::Canvas(parent);
  c->setObjectName(name);
  c->setFocusPolicy(Qt::NoFocus);
  place(c, left, top, w, h);
  return c;
}

void Window1::connectHandlers() {
  auto* c1 = Canvas1_;
  c1->MouseDown = [this](int x, int y) { return Canvas1_MouseDown(x, y); };
  c1->MouseDrag = [this](int x, int y) { Canvas1_MouseDrag(x, y); };
  c1->MouseUp = [this](int x, int y) { Canvas1_MouseUp(x, y); };
  c1->MouseMove = [this](int x, int y) { Canvas1_MouseMove(x, y); };
  c1->MouseEnter = [this] { Canvas1_MouseEnter(); };
  c1->MouseExit = [this] { Canvas1_MouseExit(); };
  c1->Paint = [this](platform::Graphics& g) { Canvas1_Paint(g); };
  c1->DropObject = [this](const platform::DragItem& d) { Canvas1_DropObject(d); };

  PagePanel1_->Change = [this] { PagePanel1_Change(); };

  const struct {
    QPushButton* button;
    void (Window1::*handler)();
  } buttons[] = {
      {PushButton13_, &Window1::PushButton13_Action},
      {PushButton1_, &Window1::PushButton1_Action},
      {PushButton4_, &Window1::PushButton4_Action},
      {PushButton3_, &Window1::PushButton3_Action},
      {PushButton10_, &Window1::PushButton10_Action},
      {PushButton12_, &Window1::PushButton12_Action},
      {PushButton2_, &Window1::PushButton2_Action},
      {PushButton5_, &Window1::PushButton5_Action},
      {PushButton11_, &Window1::PushButton11_Action},
      {PushButton9_, &Window1::PushButton9_Action},
      {PushButton6_, &Window1::PushButton6_Action},
      {PushButton8_, &Window1::PushButton8_Action},
      {PushButton7_, &Window1::PushButton7_Action},
  };
  for (const auto& b : buttons) connect(b.button, &QPushButton::clicked, this, b.handler);

  // Like the framework's Change and Action events, these follow every change
  // of the value, whether the user or the program made it.
  connect(sokuteimenu_, &QComboBox::currentIndexChanged, this, &Window1::sokuteimenu_Change);
  connect(curvedisp1_, &QCheckBox::toggled, this, &Window1::curvedisp1_Action);
  connect(curvedisp2_, &QCheckBox::toggled, this, &Window1::curvedisp2_Action);
  connect(CheckBox2_, &QCheckBox::toggled, this, &Window1::CheckBox2_Action);

  plot_->MouseDown = [this](int x, int y) { return plot_MouseDown(x, y); };
  plot_->MouseDrag = [this](int x, int y) { plot_MouseDrag(x, y); };
  plot_->MouseUp = [this](int x, int y) { plot_MouseUp(x, y); };
  plot_->MouseMove = [this](int x, int y) { plot_MouseMove(x, y); };
  plot_->MouseEnter = [this] { plot_MouseEnter(); };
  plot_->MouseExit = [this] { plot_MouseExit(); };
  plot_->Paint = [this](platform::Graphics& g) { plot_Paint(g); };
}
