/*
 * Keeps an RGB32 surface image the size of the widget and copies it to the screen in paintEvent.
 * Both the long-lived Graphics from graphics() and a fresh Graphics made for each Paint callback
 * draw into that one surface, so earlier drawing stays until something draws over it. A left press
 * goes to MouseDown, and pressTaken_ carries its answer until the release, deciding whether drags
 * and the release are passed on. A drop is accepted only when a local file matches a FileType
 * registered through AcceptFileDrop.
 */
#include "platform/canvas.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace platform {

Canvas::Canvas(QWidget* parent) : QWidget(parent) {
  // Moves without a button must reach MouseMove.
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // A widget not yet shown can have zero size, and a zero-sized QImage is null, so the surface is
  // at least 1 x 1.
  surface_ = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
  surface_.fill(palette().color(QPalette::Window).rgb());
  graphics_ = std::make_unique<Graphics>(&surface_);
}

Graphics& Canvas::graphics() {
  syncSurface();
  // Schedules a repaint, since the caller is about to draw and the drawing shows only when
  // paintEvent copies the surface.
  update();
  return *graphics_;
}

const QImage& Canvas::surface() const {
  syncSurface();
  return surface_;
}

void Canvas::resizeEvent(QResizeEvent*) { syncSurface(); }

void Canvas::syncSurface() const {
  const QSize want(std::max(1, width()), std::max(1, height()));
  if (surface_.size() == want) return;
  // Old pixels stay at the top-left and any new area takes the window colour: going from 100 x 50
  // to 120 x 50 fills columns 100 to 119. Shrinking crops.
  QImage grown(want, QImage::Format_RGB32);
  grown.fill(palette().color(QPalette::Window).rgb());
  QPainter p(&grown);
  p.drawImage(0, 0, surface_);
  p.end();
  surface_ = grown;  // the Graphics keeps pointing at surface_ and its settings
}

void Canvas::paintEvent(QPaintEvent*) {
  syncSurface();
  if (Paint) {
    // This Graphics starts with default settings on every paint, unlike graphics_, whose settings
    // persist.
    Graphics g(&surface_);
    Paint(g);
  }
  QPainter p(this);
  p.drawImage(0, 0, surface_);
}

void Canvas::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const QPoint p = e->position().toPoint();
  // Other buttons leave pressTaken_ alone. With no MouseDown handler, the press is not taken.
  pressTaken_ = MouseDown ? MouseDown(p.x(), p.y()) : false;
}

void Canvas::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  // While the left button is held, MouseMove gets nothing, even when the press was not taken.
  if (e->buttons() & Qt::LeftButton) {
    if (pressTaken_ && MouseDrag) MouseDrag(p.x(), p.y());
    return;
  }
  if (MouseMove) MouseMove(p.x(), p.y());
}

void Canvas::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const bool taken = pressTaken_;
  // Cleared before MouseUp runs, so the next press starts from a clean state.
  pressTaken_ = false;
  const QPoint p = e->position().toPoint();
  if (taken && MouseUp) MouseUp(p.x(), p.y());
}

void Canvas::enterEvent(QEnterEvent*) {
  if (MouseEnter) MouseEnter();
}

void Canvas::leaveEvent(QEvent*) {
  if (MouseExit) MouseExit();
}

void Canvas::AcceptFileDrop(const FileType& type) {
  // Each call adds a type, and duplicates are kept.
  dropTypes_ << type;
  setAcceptDrops(true);
}

// The first dropped file of an accepted type: the one that makes the drop
// acceptable is the one opened, whatever else comes with it.
QUrl Canvas::acceptedFile(const QMimeData* md) const {
  if (!md || !md->hasUrls()) return QUrl();
  QMimeDatabase db;
  for (const QUrl& u : md->urls()) {
    if (!u.isLocalFile()) continue;
    const QString path = u.toLocalFile();
    const QString mime = db.mimeTypeForFile(path).name();
    for (const FileType& t : dropTypes_)
      if (t.matchesFileName(path) || mime == t.Name) return u;
  }
  return QUrl();
}

void Canvas::dragEnterEvent(QDragEnterEvent* e) {
  if (acceptedFile(e->mimeData()).isValid()) e->acceptProposedAction();
}

void Canvas::dropEvent(QDropEvent* e) {
  const QMimeData* md = e->mimeData();
  const QUrl file = acceptedFile(md);
  if (!file.isValid()) return;
  DragItem item;
  if (md->hasImage()) {
    // PictureAvailable stays false when the image data does not convert.
    item.Picture = qvariant_cast<QImage>(md->imageData());
    item.PictureAvailable = !item.Picture.isNull();
  }
  item.FolderItemNativePath =
      QByteArray::fromPercentEncoding(file.path(QUrl::FullyEncoded).toLatin1());
  e->acceptProposedAction();
  if (DropObject) DropObject(item);
}

}  // namespace platform
