#include "core/fit.h"

#include <algorithm>

#include "platform/base/numbers.h"

namespace core {

ScreenFit UnshrunkFit(int scanWidth, int scanHeight, int windowHeight) {
  ScreenFit fit;
  fit.windowHeight = scanHeight <= kTallScan ? windowHeight : scanHeight + kScanHeightMargin;
  fit.windowWidth = scanWidth + kUnshrunkExtraWidth;
  return fit;
}

ScreenFit FitToScreen(int scanWidth, int scanHeight, int availableWidth, int availableHeight,
                      int pagePanelWidth, int windowHeight) {
  ScreenFit fit = UnshrunkFit(scanWidth, scanHeight, windowHeight);
  fit.shrink = availableWidth < fit.windowWidth || availableHeight < fit.windowHeight;
  if (!fit.shrink) return fit;

  fit.resizeFailed = true;
  if (scanWidth <= 0 || scanHeight <= 0) return fit;
  const double s =
      std::min(static_cast<double>(availableHeight - kFreeHeight) / scanHeight,
               static_cast<double>(availableWidth - pagePanelWidth - kFreeWidth) / scanWidth);
  if (s >= 1) {
    // The screen is too short for the window's own form, not for the scan
    // (a small scan on a short screen): the scan is shown at its own size,
    // never enlarged, and the window as small around it as the shrink rule
    // makes it. Nothing is shrunk.
    fit.shrink = false;
    fit.resizeFailed = false;
    fit.windowHeight = scanHeight + kScanHeightMargin;
    fit.windowWidth = scanWidth + pagePanelWidth + kShrunkExtraWidth;
    return fit;
  }
  const int w = platform::ToInt32(s * scanWidth);
  const int h = platform::ToInt32(s * scanHeight);
  if (w < 1 || h < 1) return fit;

  fit.resizeFailed = false;
  fit.newWidth = w;
  fit.newHeight = h;
  fit.windowHeight = h + kScanHeightMargin;
  fit.windowWidth = w + pagePanelWidth + kShrunkExtraWidth;
  return fit;
}

QSize LeastContentSize(const QSize& window, int shownHeight, const QSize& form,
                       const QSize& available) {
  const QSize needed(window.width(), std::max(form.height(), shownHeight + kScanHeightMargin));
  return needed.boundedTo(window).boundedTo(available).expandedTo(form);
}

}  // namespace core
