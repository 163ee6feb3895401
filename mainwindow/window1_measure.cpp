// Laying out and measuring the points, and turning the measurement into the corrected curve.

#include <QCheckBox>
#include <QComboBox>
#include <algorithm>

#include "core/curvestate.h"
#include "core/inversion.h"
#include "core/layout.h"
#include "core/measure.h"
#include "core/module1.h"
#include "mainwindow/window1.h"
#include "platform/base/color.h"
#include "platform/dialogs.h"
#include "ui/spline.h"

namespace {

template <typename T, std::size_t N>
std::array<T, N> ToArray(const std::vector<T>& v) {
  std::array<T, N> a{};
  std::copy_n(v.begin(), std::min(v.size(), N), a.begin());
  return a;
}

}  // namespace

void Window1::PushButton5_Action() {
  tenout = false;
  const int width = gspic ? gspic->Width() : 0;
  const int height = gspic ? gspic->Height() : 0;
  const core::MeasuringLayout layout = core::LayOutMeasuringPoints(
      ToArray<int32_t, 3>(basex), ToArray<int32_t, 3>(basey), width, height);
  tenout = layout.tenout;
  if (!layout.laidOut()) {
    platform::Dialogs::MsgBox(core::UnsetPointMessage(layout.unsetPoint));
    return;
  }

  px = layout.px;
  py = layout.py;
  dsx.assign(layout.dsx.begin(), layout.dsx.end());
  dsy.assign(layout.dsy.begin(), layout.dsy.end());
  if (tenout) {
    platform::Dialogs::MsgBox(QString::fromUtf8(core::kPositionMessage));
  } else {
    setPage(Page::Measuring);
  }
  mDragging = -1;
  DrawScreen();
  DrawLargeView(Canvas1()->width() / 2, Canvas1()->height() / 2);
}

void Window1::MesureSteps() {
  const int a = core::SampleSize(sokuteimenu()->currentText());
  const core::MeasuredTable table = core::MeasurePatches(
      gspic ? gspic->image() : QImage(), ToArray<int32_t, core::kMeasuringPoints>(dsx),
      ToArray<int32_t, core::kMeasuringPoints>(dsy), a, CheckBox2()->isChecked());
  ds.assign(table.begin(), table.end());
  // The editor's undo belongs to the curve of the measurement before.
  forgetEditorUndo();
  PaintGrayrect();
  DrawScreen();
  DrawLargeView(Canvas1()->width() / 2, Canvas1()->height() / 2);
}

void Window1::putds() {
  const core::StepPercentages cd =
      core::InvertMeasurement(ToArray<int32_t, 16>(pp), ToArray<float, core::kMeasuringPoints>(ds));
  // assign() keeps the array object that every holder sees.
  Module1::cd.assign(cd.begin(), cd.end());
  // The steps are evaluated through the original curve as it is now.
  core::RebuildOriginalTable();
  // Step by step, so that the plot shows the curve growing.
  core::CorrectFromStepPercents([this](int) {
    DrawCurve(plot()->graphics(), platform::HSV(0, 0, 0.5));
    plot()->update();
  });
  forgetEditorUndo();
  setPage(Page::Curve);
  update();
}
