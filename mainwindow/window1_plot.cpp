// The curve plot: the curve image p1 with its grid, both curves sampled one
// dot per input level, and the circles at the curve points.

#include <QCheckBox>

#include "auxwindows/window2.h"
#include "mainwindow/window1.h"
#include "platform/base/color.h"
#include "platform/desktop.h"
#include "ui/curveimage.h"
#include "ui/spline.h"

void Window1::drawPlot(platform::Graphics& g, const QColor& c) {
  p1 = curveimage::NewImage(curveimage::kMainPlot, curvedisp2()->isChecked(),
                            curvedisp1()->isChecked(), c);
  curveimage::Show(g, *p1, curveimage::kMainPlot);
  // Shown at once, not only at the next paint request.
  plot()->update();
}

void Window1::DrawCurve(platform::Graphics& g, const QColor& c) {
  drawPlot(g, c);
  // Every change of a curve ends here; an open enlarged editor follows, so
  // that it never shows a curve other than the one about to be saved. The
  // flag comes first: no editor is made when none is open.
  if (win2prop && Window2::exists())
    Window2::instance()->DrawCurve(Window2::instance()->Lplot()->graphics(),
                                   platform::HSV(0, 0, 0.5));
}

void Window1::plot_Paint(platform::Graphics& g) {
  if (!p1) return;
  curveimage::Show(g, *p1, curveimage::kMainPlot);
}

// The editor has display options of its own.
void Window1::curvedisp1_Action() { drawPlot(plot()->graphics(), platform::HSV(0, 0, 0.5)); }

void Window1::curvedisp2_Action() { drawPlot(plot()->graphics(), platform::HSV(0, 0, 0.5)); }
