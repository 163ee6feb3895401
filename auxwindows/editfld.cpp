#include "auxwindows/editfld.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QTimer>

#include "platform/base/numbers.h"
#include "platform/dialogs.h"

namespace {

bool WindowLevelFocusChange(const QFocusEvent* event) {
  return event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
}

}  // namespace

EditFld::EditFld(QWidget* parent) : QLineEdit(parent) {}

void EditFld::seltextall() { setSelection(0, text().length()); }

bool EditFld::Event_MouseDown(int, int) {
  seltextall();
  return false;
}

void EditFld::Event_GotFocus() {
  TmpField = text();
  seltextall();
  emit GotFocus();
}

void EditFld::Event_LostFocus() {
  if (text().isEmpty()) return;
  // Every negative entry is refused, whatever the field held before: the
  // message asks for a number of 0 or more.
  if (platform::CDbl(text()) < 0) {
    refuse();
    return;
  }
  changed = TmpField != text();
  emit LostFocus();
}

void EditFld::refuse() {
  // The remembered text comes back unless it is itself negative (set from
  // outside); then the field is emptied rather than refused again.
  setText(platform::CDbl(TmpField) < 0 ? QString() : TmpField);
  // The message and the focus wait until the focus change under way has
  // finished: a modal box or a focus move in the middle of it would leave
  // the widget that is taking the focus half done.
  QTimer::singleShot(0, this, [this] {
    platform::Dialogs::MsgBox(QStringLiteral("０以上の数値を入力してください"));
    // Once the message box has closed, the window manager may reactivate
    // the window only later; the focus then arrives with the activation,
    // and must still select the restored text so that typing replaces it.
    refocusing_ = true;
    setFocus(Qt::OtherFocusReason);
  });
}

void EditFld::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (refocusing_ || !WindowLevelFocusChange(event)) {
    refocusing_ = false;
    Event_GotFocus();
  }
}

void EditFld::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (!WindowLevelFocusChange(event)) Event_LostFocus();
}

void EditFld::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (Event_MouseDown(at.x(), at.y())) return;
  QLineEdit::mousePressEvent(event);
  // The usual handling put the caret where the click was; the whole text is
  // to stay selected.
  seltextall();
}

void EditFld::mouseDoubleClickEvent(QMouseEvent* event) {
  QLineEdit::mouseDoubleClickEvent(event);
  seltextall();
}
