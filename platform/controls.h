#pragma once
// Small controls that the windows need and Qt Widgets lacks as such:
//  - Rectangle: a filled box with an inner border (the swatches);
//  - ImageWell: shows one picture, centred, unscaled;
//  - PagePanel: a stack of pages whose Value() picks the page shown; every
//    setValue raises Change, also for the page already shown;
//  - Label: a QLabel whose wrapped lines can be set closer than the font's
//    own line spacing (Japanese fonts here space lines wider than the
//    Mac's, and the help texts must fit their designed boxes);
//  - AnchorArea: a container that keeps the children anchored to its right
//    edge at their distance to that edge when it is resized;
//  - PopupMenu: a closed list showing its selected row, which changes only
//    by a choice from its opened list.

#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QStackedWidget>
#include <QWidget>
#include <functional>

#include "platform/base/picture.h"

namespace platform {

class Rectangle : public QWidget {
  Q_OBJECT
 public:
  explicit Rectangle(QWidget* parent = nullptr);

  QColor FillColor() const { return fill_; }
  void setFillColor(const QColor& c);
  int BorderWidth() const { return border_; }
  void setBorderWidth(int w);
  // Top and left border lines, then bottom and right ones.
  QColor TopLeftColor() const { return topLeft_; }
  QColor BottomRightColor() const { return bottomRight_; }
  void setBorderColors(const QColor& topLeft, const QColor& bottomRight);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QColor fill_ = QColor(255, 255, 255);
  QColor topLeft_ = QColor(0, 0, 0);
  QColor bottomRight_ = QColor(0, 0, 0);
  int border_ = 1;
};

class Label : public QLabel {
  Q_OBJECT
 public:
  explicit Label(const QString& text, QWidget* parent = nullptr);

  // Distance between the baselines of wrapped lines as a multiple of the
  // font's pixel size; 0 keeps QLabel's own drawing.
  double LineSpacing() const { return lineSpacing_; }
  void setLineSpacing(double factor);
  // Height the wrapped text takes with the set line spacing, from the top
  // of the text to the bottom of its last line.
  double TextHeight() const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  // Lays the text out line by line for the box's width; draws it when p is
  // given. Returns the height used.
  double layoutText(QPainter* p) const;

  double lineSpacing_ = 0;
};

class ImageWell : public QWidget {
  Q_OBJECT
 public:
  explicit ImageWell(QWidget* parent = nullptr);

  const PicturePtr& Image() const { return image_; }
  // The picture is shared, not copied; null empties the well. A mask of the
  // picture is honoured.
  void setImage(PicturePtr picture);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  PicturePtr image_;
};

class PagePanel : public QStackedWidget {
  Q_OBJECT
 public:
  // Makes a panel with pageCount empty pages; page 0 is shown.
  explicit PagePanel(int pageCount, QWidget* parent = nullptr);

  int PanelCount() const { return count(); }  // for the tests
  QWidget* page(int index) const { return widget(index); }

  int Value() const { return currentIndex(); }
  // Shows the page and raises Change. A value outside the pages is ignored.
  void setValue(int value);

  std::function<void()> Change;
};

class AnchorArea : public QWidget {
  Q_OBJECT
 public:
  explicit AnchorArea(QWidget* parent = nullptr);

  // From now on w keeps its present distance to this area's right edge.
  void anchorRight(QWidget* w);
  // Places the anchored children for the present width; resizing does it
  // by itself once the area is shown.
  void relayout();

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  struct Anchored {
    QPointer<QWidget> widget;
    int gap;  // from the widget's right edge to the area's right edge
  };
  QList<Anchored> anchored_;
};

class PopupMenu : public QComboBox {
  Q_OBJECT
 public:
  explicit PopupMenu(QWidget* parent = nullptr);

 protected:
  // A closed combo box of Qt steps through its rows with the arrow, page,
  // Home and End keys, with typed first letters and with the mouse wheel,
  // changing the setting with nothing to show for it. Here those go on to
  // the parent; only the keys that open the list (Space, F4, Alt+Down) are
  // answered. Inside the opened list the keys work as usual: the list has
  // the keyboard then, not this control.
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
};

}  // namespace platform
