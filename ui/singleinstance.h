#pragma once
// The one open window of a class that has at most one at a time, behind the
// class's instance() and exists(). A window counts as open from the start of
// its construction, so that code run while it is being built reaches it
// through the accessor, until it closes or is deleted. A window closes before
// it is deleted; from its close on, the accessor makes a new one.
//
// The class keeps one of these (a static in its .cpp) and calls opening()
// first thing in the constructor that makes the instance and closed() in
// its closeEvent.

#include <QPointer>

namespace ui {

template <class T>
class SingleInstance {
 public:
  // The open window, or the one make() builds when none is open. make()
  // builds a T whose constructor calls opening(); it is a callable so that
  // a private constructor can be reached from the class's own accessor.
  template <class Make>
  T* get(Make make) {
    if (!open_) make();
    return open_.data();
  }

  // Whether a window is open, without making one.
  bool exists() const { return !open_.isNull(); }
  // The open window, or null; makes none.
  T* current() const { return open_.data(); }

  // w is being built and is the open window from now on.
  void opening(T* w) { open_ = w; }

  // w has closed. Only the open window's close counts: an earlier window
  // closing late leaves a newer one open.
  void closed(T* w) {
    if (open_ == w) open_.clear();
  }

 private:
  QPointer<T> open_;
};

}  // namespace ui
