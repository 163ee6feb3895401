#include "core/fit.h"

#include <algorithm>

#include "platform/base/numbers.h"

namespace core {

ScreenFit FitToScreen(int scanWidth, int scanHeight, int availableWidth, int availableHeight,
                      int pagePanelWidth, int windowHeight) {
  ScreenFit fit;
  fit.windowHeight = scanHeight > kTallScan ? scanHeight + kScanHeightMargin : windowHeight;
  fit.windowWidth = scanWidth + kUnshrunkExtraWidth;
  fit.shrink = availableWidth < fit.windowWidth || availableHeight < fit.windowHeight;
  if (!fit.shrink) return fit;

  fit.resizeFailed = true;
  if (scanWidth <= 0 || scanHeight <= 0) return fit;
  const double s =
      std::min(static_cast<double>(availableHeight - kFreeHeight) / scanHeight,
               static_cast<double>(availableWidth - pagePanelWidth - kFreeWidth) / scanWidth);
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

}  // namespace core
