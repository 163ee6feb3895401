/*
 * Turns gray levels into dot percentages and IN/OUT readouts, and applies them to the corrected
 * curve's points in Module1::id2 and od2. A press runs PressPoint, which finds the held index k
 * with HitPoint; each later move runs DragPoint with that k, which writes only od2[k]. PointerAt
 * reads the original curve and changes nothing.
 */
#include "ui/plotedit.h"

#include <QLabel>

#include "core/module1.h"
#include "core/splinemath.h"
#include "platform/base/numbers.h"
#include "platform/desktop.h"
#include "ui/spline.h"

namespace plotedit {

namespace {
bool IsPct(int32_t p) { return p >= 0 && p <= 100; }
}  // namespace

// Level 128 gives 128 * 100 / 255 = 50.2, rounded to 50, so 50; level 0 gives 100 and level 255
// gives 0.
int32_t Pct(double level) { return 100 - platform::Round(level * 100 / 255); }

int32_t HitPoint(int32_t level, const std::vector<int32_t>& inputs) {
  int32_t held = -1;
  // Every point is tried; the step levels lie 5 or more apart, so at most
  // one can match.
  for (size_t k = 0; k < inputs.size(); ++k) {
    const int64_t d = int64_t(level) - inputs[k];
    // d * d < 5 means the input lies within 2 of level: level 100 hits input 102 (d * d = 4) but
    // not 103 (9).
    if (d * d < 5) held = int32_t(k);
  }
  return held;
}

int32_t ClampLevel(int32_t level) { return level > 255 ? 255 : level < 0 ? 0 : level; }

QString Readout(int32_t a, std::optional<int32_t> b, int32_t c) {
  if (!IsPct(a) || !IsPct(c)) return QString();
  QString in = "IN: " + platform::Str(a);
  if (b) in += "(" + platform::Str(*b) + ")";
  return in + "  OUT: " + platform::Str(c);
}

std::optional<int32_t> OriginalPointPct(int32_t k, const std::vector<int32_t>& outputs) {
  if (k < 0 || size_t(k) >= outputs.size()) return std::nullopt;
  return Pct(outputs[size_t(k)]);
}

bool IsPoint(int32_t k) {
  return k >= 0 && size_t(k) < Module1::id2.size() && size_t(k) < Module1::od2.size();
}

int32_t PressPoint(spline* plot, curveimage::Plot scale, int x) {
  const int32_t k = HitPoint(scale.InputAt(x), Module1::id2);
  if (!IsPoint(k)) return -1;
  const QPoint at = plot->mapToGlobal(scale.PointAt(Module1::id2[k], Module1::od2[k]));
  platform::Pointer::MoveMouse(at.x(), at.y());
  plot->setMouseCursorShape(platform::Cursors::ArrowNorthSouth());
  return k;
}

bool DragPoint(curveimage::Plot scale, int32_t k, int y, bool loaded, QLabel* readout) {
  if (!IsPoint(k)) return false;
  const int32_t a = Pct(Module1::id2[k]);
  const int32_t c = Pct(scale.OutputAt(y));
  const auto b = loaded ? OriginalPointPct(k, Module1::od) : std::nullopt;
  readout->setText(Readout(a, b, c));
  // The readout uses the unclamped level and the stored value the clamped one: on the main plot
  // row -10 means output 270, Pct -6, so the readout empties while od2[k] becomes 255.
  Module1::od2[k] = ClampLevel(scale.OutputAt(y));
  return true;
}

Hover PointerAt(curveimage::Plot scale, int x, int y, bool loaded) {
  const int32_t input = scale.InputAt(x);
  const int32_t a = Pct(input);
  const int32_t c = Pct(scale.OutputAt(y));
  Hover h{Readout(a, std::nullopt, c), 0};
  if (h.readout.isEmpty()) return h;
  if (loaded) {
    // The original curve's spline value at the pointer's input, using the table Module1::z.
    h.highlight = Pct(core::interpolate(input, Module1::id, Module1::od, Module1::z));
    h.readout = Readout(a, h.highlight, c);
  } else {
    h.highlight = a;
  }
  return h;
}

}  // namespace plotedit
