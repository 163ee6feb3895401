#pragma once
// A one-line field for a number of 0 or more. It selects its whole text
// whenever it gets the focus or is clicked, remembers the text it had when it
// got the focus, and refuses a negative entry when the focus leaves: the
// remembered text comes back with a message and the focus returns.
//
// Focus moves that come from the window being deactivated or from a popup
// (a context menu) are not entering or leaving the field: the focus stays in
// it within its window, so nothing is checked or remembered then. The focus
// that a refusal gives back is an exception: it is entering the field, also
// when it only arrives with the window's activation.

#include <QLineEdit>
#include <QString>

class EditFld : public QLineEdit {
  Q_OBJECT
 public:
  explicit EditFld(QWidget* parent = nullptr);

  // The field's text when it last got the focus.
  QString TmpField;
  // Set when the focus leaves with a non-empty, accepted text: whether that
  // text differs from TmpField.
  bool changed = false;

  // A press in the field: selects the whole text; false lets the click go on
  // to the field's usual handling.
  bool Event_MouseDown(int x, int y);
  void Event_GotFocus();
  void Event_LostFocus();

 signals:
  void GotFocus();
  void LostFocus();

 protected:
  void seltextall();

  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void refuse();

  // A refusal has sent the focus back and the field has not had it since.
  bool refocusing_ = false;
};
