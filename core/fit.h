#pragma once
// Fitting a newly opened chart scan to the screen: whether it must shrink,
// its shrunken size, and the main window's new size around it and the least
// size the user can then give it.

#include <QSize>

namespace core {

// The fit rule's constants, in pixels.
inline constexpr int kTallScan = 638;        // a taller scan sets the window height
inline constexpr int kScanHeightMargin = 2;  // added to the scan height
inline constexpr int kUnshrunkExtraWidth = 410;
inline constexpr int kFreeHeight = 30;         // kept free of the available height
inline constexpr int kFreeWidth = 135;         // kept free beside the page panel
inline constexpr int kShrunkExtraWidth = 130;  // added beside the page panel

struct ScreenFit {
  bool shrink = false;        // the scan does not fit and is to be shrunk
  bool resizeFailed = false;  // shrink, but the scaled size is below one pixel
  int newWidth = 0;           // the shrunken scan's size (when shrink and not failed)
  int newHeight = 0;
  // The size the window's content is given around the scan: its width and
  // the controls' beside it; its height and margin, or the window's current
  // height, kept, for a scan no taller than kTallScan when the window is
  // sized for the unshrunk scan (no shrink needed, or resizeFailed). On a
  // screen too short for the form, a scan at its own size is sized around
  // as a shrunken one, and sets the height.
  int windowWidth = 0;
  int windowHeight = 0;
};

// The window around the scan at its own size: where the fit starts, and
// what a shrink that could not be made leaves.
ScreenFit UnshrunkFit(int scanWidth, int scanHeight, int windowHeight);

// scanWidth x scanHeight is the scan, availableWidth x availableHeight the
// screen's usable area, pagePanelWidth the page panel's width and
// windowHeight the main window's current height. When the scaled size would
// be below one pixel (or the screen leaves no room at all) resizeFailed is
// set, and the window is sized for the unshrunk scan. A scan is never
// enlarged: when only the window does not fit (a short screen) the scan
// keeps its size, shrink is false, and the window is sized around it as
// around a shrunken one; the window's own minimum size still holds.
ScreenFit FitToScreen(int scanWidth, int scanHeight, int availableWidth, int availableHeight,
                      int pagePanelWidth, int windowHeight);

// The least size of the window's content once the fit has given it window
// around a scan shownHeight pixels high (as shown): as wide as the fit made
// it, and as high as the scan and its margin or the form, whichever is
// higher. A height kept from before (the user's, a taller scan's, the
// maximised window's) is no part of it, and it is never more than window
// (the form's height kept for a scan just as high) nor than the area
// available to the content, so the window can always be brought back onto
// the screen. The form's own size, which the controls need, holds even on a
// smaller screen.
QSize LeastContentSize(const QSize& window, int shownHeight, const QSize& form,
                       const QSize& available);

}  // namespace core
