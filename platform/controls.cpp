/*
 * Paint and layout code for the small controls. Rectangle paints its fill first and then its
 * border inside the box. Label either falls back to QLabel or lays its text out with QTextLayout
 * at a fixed baseline step, and paintEvent and TextHeight share that one routine so the drawn and
 * measured heights agree. ImageWell centres the composited picture. AnchorArea records each
 * widget's right gap once and restores it on every resize. PopupMenu answers only the keys that
 * open its list.
 */
#include "platform/controls.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTextLayout>
#include <QWheelEvent>

namespace platform {

Rectangle::Rectangle(QWidget* parent) : QWidget(parent) {}

void Rectangle::setFillColor(const QColor& c) {
  fill_ = c;
  update();
}

void Rectangle::setBorderWidth(int w) {
  // A negative width becomes 0, which turns the border off.
  border_ = w < 0 ? 0 : w;
  update();
}

void Rectangle::setBorderColors(const QColor& topLeft, const QColor& bottomRight) {
  topLeft_ = topLeft;
  bottomRight_ = bottomRight;
  update();
}

void Rectangle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int w = width(), h = height();
  p.fillRect(0, 0, w, h, fill_);
  if (border_ <= 0) return;
  // A border wider than the box fills it: border 5 on a 3 x 10 box gives b = 3.
  const int b = qMin(border_, qMin(w, h));
  // The border lies inside the box, like the fill does.
  p.fillRect(0, 0, w, b, topLeft_);
  p.fillRect(0, 0, b, h, topLeft_);
  // Bottom and right are painted last, so the top-right and bottom-left corners take the
  // bottom-right colour.
  p.fillRect(0, h - b, w, b, bottomRight_);
  p.fillRect(w - b, 0, b, h, bottomRight_);
}

Label::Label(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void Label::setLineSpacing(double factor) {
  lineSpacing_ = factor < 0 ? 0 : factor;
  update();
}

void Label::paintEvent(QPaintEvent* e) {
  if (lineSpacing_ <= 0 || !wordWrap()) {
    QLabel::paintEvent(e);
    return;
  }
  QPainter p(this);
  // Takes the foreground colour from the palette's disabled group when the label is disabled.
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
  layoutText(&p);
}

double Label::TextHeight() const {
  if (lineSpacing_ <= 0 || !wordWrap()) return heightForWidth(width());
  return layoutText(nullptr);
}

double Label::layoutText(QPainter* p) const {
  const QFontMetricsF fm(font());
  // With a factor of 0.8 and a pixel size of 15, the step is 12 px. A font sized in points has
  // pixelSize() -1, so fm.height() is used instead.
  const double step = lineSpacing_ * (font().pixelSize() > 0 ? font().pixelSize() : fm.height());
  const QRectF box = contentsRect();
  QTextOption option;
  // A run with no break opportunity still wraps at the box's width.
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  int lineCount = 0;
  for (const QString& paragraph : text().split('\n')) {
    QTextLayout layout(paragraph, font());
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(box.width());
      // Every baseline one step below the one before.
      line.setPosition(QPointF(0, fm.ascent() + lineCount * step - line.ascent()));
      // The count runs across paragraphs, so a newline adds no gap beyond one step.
      ++lineCount;
    }
    layout.endLayout();
    // Each paragraph is drawn at the box's top-left because its lines already carry their full y
    // position.
    if (p) layout.draw(p, box.topLeft());
  }
  // For example, 3 lines with step 12, ascent 13 and descent 3 give 2 * 12 + 13 + 3 = 40.
  return lineCount == 0 ? 0 : (lineCount - 1) * step + fm.ascent() + fm.descent();
}

ImageWell::ImageWell(QWidget* parent) : QWidget(parent) {}

void ImageWell::setImage(PicturePtr picture) {
  image_ = std::move(picture);
  update();
}

void ImageWell::paintEvent(QPaintEvent*) {
  if (!image_ || image_->isNull()) return;
  QPainter p(this);
  // A picture larger than the well gets negative offsets and is cut off evenly on both sides.
  p.drawImage((width() - image_->Width()) / 2, (height() - image_->Height()) / 2,
              image_->composited());
}

PagePanel::PagePanel(int pageCount, QWidget* parent) : QStackedWidget(parent) {
  for (int i = 0; i < pageCount; ++i) addWidget(new QWidget(this));
  setCurrentIndex(0);
}

void PagePanel::setValue(int value) {
  // A value out of range returns before Change. An in-range value raises Change even when that
  // page is already shown.
  if (value < 0 || value >= count()) return;
  setCurrentIndex(value);
  if (Change) Change();
}

AnchorArea::AnchorArea(QWidget* parent) : QWidget(parent) {}

// The gap comes from the present geometry, so w and the area must already be placed: an area 400
// wide with w at x 300, width 80, gives a gap of 20.
void AnchorArea::anchorRight(QWidget* w) { anchored_.append({w, width() - (w->x() + w->width())}); }

void AnchorArea::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  relayout();
}

void AnchorArea::relayout() {
  for (const Anchored& a : anchored_) {
    // A deleted widget leaves a null QPointer. Its entry stays but is skipped.
    if (!a.widget) continue;
    a.widget->move(width() - a.gap - a.widget->width(), a.widget->y());
  }
}

PopupMenu::PopupMenu(QWidget* parent) : QComboBox(parent) {
  // A wheel passing over the control takes no focus either.
  setFocusPolicy(Qt::StrongFocus);
}

void PopupMenu::keyPressEvent(QKeyEvent* e) {
  // The keypad flag is dropped, so Alt with the keypad Down arrow still opens the list.
  const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
  const bool opensList = (e->key() == Qt::Key_Space && mods == Qt::NoModifier) ||
                         (e->key() == Qt::Key_F4 && mods == Qt::NoModifier) ||
                         (e->key() == Qt::Key_Down && mods == Qt::AltModifier);
  if (opensList) {
    showPopup();
    return;
  }
  // QComboBox::keyPressEvent is never called, so the closed box never steps through its rows; the
  // ignored event goes on to the parent.
  e->ignore();
}

// Ignoring the wheel passes it on to the parent, so a wheel over the closed box never changes its
// row.
void PopupMenu::wheelEvent(QWheelEvent* e) { e->ignore(); }

}  // namespace platform
