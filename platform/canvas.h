#pragma once
// A canvas control with the event model the window code is written against:
//  - MouseDown(x, y) returns whether the press is taken; only then do
//    MouseDrag events (while the button is held) and one MouseUp follow;
//  - MouseMove comes only while no button is down; MouseEnter/MouseExit;
//  - Paint(g) asks for the canvas to be painted onto g;
//  - graphics() draws straight onto the canvas's surface, which keeps its
//    pixels until drawn over (the surface is what the screen shows).
// Coordinates are the canvas's own pixels.

#include <QImage>
#include <QMimeData>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/base/filetype.h"
#include "platform/base/picture.h"

namespace platform {

// What a drop onto a canvas brings: always a file (the canvas takes no
// other drop), and the picture itself when the source offers one too.
struct DragItem {
  bool PictureAvailable = false;
  QImage Picture;
  // The file's path as the file system's bytes: a name that is not UTF-8
  // (an old Shift_JIS name, say) reaches its file only through these.
  QByteArray FolderItemNativePath;
};

class Canvas : public QWidget {
  Q_OBJECT
 public:
  explicit Canvas(QWidget* parent = nullptr);

  std::function<bool(int, int)> MouseDown;
  std::function<void(int, int)> MouseDrag;
  std::function<void(int, int)> MouseUp;
  std::function<void(int, int)> MouseMove;
  std::function<void()> MouseEnter;
  std::function<void()> MouseExit;
  std::function<void(Graphics&)> Paint;
  std::function<void(const DragItem&)> DropObject;

  // Drawing surface of the canvas; drawing shows at the next repaint.
  Graphics& graphics();
  const QImage& surface() const;

  // Accept drops of files of these types (by MIME type or extension).
  void AcceptFileDrop(const FileType& type);

  void setMouseCursorShape(const QCursor& c) { setCursor(c); }

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void dragEnterEvent(QDragEnterEvent*) override;
  void dropEvent(QDropEvent*) override;

 private:
  // The dropped file that the drop is taken for; invalid when none is.
  QUrl acceptedFile(const QMimeData* md) const;
  // The surface follows the widget's size even while the widget is hidden
  // (Qt delays resize events until a widget is shown).
  void syncSurface() const;

  mutable QImage surface_;
  std::unique_ptr<Graphics> graphics_;
  bool pressTaken_ = false;
  QList<FileType> dropTypes_;
};

}  // namespace platform
