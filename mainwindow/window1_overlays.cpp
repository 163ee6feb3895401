// The scan view's overlays: reference points, measuring points, measured
// values, and the dimmed variant that highlights patches near a percentage.

#include <QComboBox>
#include <QRect>
#include <algorithm>

#include "core/measure.h"
#include "mainwindow/scanshade.h"
#include "mainwindow/window1.h"
#include "platform/base/color.h"
#include "platform/base/numbers.h"

namespace {

// Builds the off-screen picture offpic from the scan, draws the overlays onto it, and copies it to
// the scan canvas. makeOffpic either draws a prompt on a blank picture when no scan is loaded or
// copies the scan, dimmed when asked, and DrawScreen and DrawScreen1 call it first and stop when
// it returns false. On the reference-point page both draw numbered crosses; on the later pages
// they draw a square and percentage label for each measuring point, and from the results page on,
// the measured value as well. DrawScreen1 also colours the labels by how close each measured value
// lies to a chosen percentage hl, and keeps the dimmed scan cached until the scan's pixels change.
const QColor kWhite = platform::RGB(255, 255, 255);
const QColor kBlack = platform::RGB(0, 0, 0);
const QColor kRed = platform::RGB(255, 0, 0);
const QColor kBlue = platform::RGB(0, 0, 255);
const QColor kPink = platform::RGB(255, 170, 170);
const QColor kGreen = platform::RGB(0, 255, 0);
const QColor kYellow = platform::RGB(255, 255, 0);
const QColor kOlive = platform::RGB(204, 204, 0);

// At most one measuring point for each percentage label from 0% to 100%.
const int kPoints = 101;
const int kReferencePoints = 3;

// The scan as it shows when drawn onto a new white picture.
QImage ScanAsDrawn(const platform::Picture& scan) {
  // With a mask, the masked-out pixels take the new picture's white, so dimming and copying work
  // on what the screen shows.
  if (!scan.mask()) return scan.image();
  platform::Picture onWhite(scan.Width(), scan.Height());
  onWhite.graphics().DrawPicture(scan, 0, 0);
  return onWhite.image();
}

template <typename T>
int Count(const std::vector<T>& a, const std::vector<T>& b, int most) {
  // The number of index pairs both vectors can supply, capped at most: sizes 101 and 99 with most
  // 101 give 99.
  return static_cast<int>(std::min({a.size(), b.size(), static_cast<size_t>(most)}));
}

}  // namespace

int Window1::sampleSize() const { return core::SampleSize(sokuteimenu()->currentText()); }

int Window1::labelTextSize() const { return Canvas1()->width() > 400 ? 10 : 9; }

void Window1::drawCentred(platform::Graphics& g, const QString& text, int x, int y) {
  // Half the string width, by IntDiv, is taken off x, so the text centres on x.
  g.DrawString(text, x - platform::IntDiv(platform::ToInt32(g.StringWidth(text)), 2), y);
}

const QImage& Window1::shadedScan(const QImage& scan) {
  // The key changes with every write access to the scan's pixels.
  if (shaded_.isNull() || shadedKey_ != scan.cacheKey()) {
    shaded_ = scanshade::ShadedScan(scan);
    shadedKey_ = scan.cacheKey();
  }
  return shaded_;
}

bool Window1::makeOffpic(bool dimmed, int s) {
  if (!gspic || gspic->isNull()) {
    // The cached dimmed scan is dropped too, so the next scan rebuilds it.
    shaded_ = QImage();
    const int w = Canvas1()->width(), h = Canvas1()->height();
    offpic = std::make_shared<platform::Picture>(w, h, 32);
    platform::Graphics& g = offpic->graphics();
    g.ForeColor = kWhite;
    g.FillRect(0, 0, w, h);
    g.ForeColor = kBlack;
    g.DrawRect(0, 0, w - 1, h - 1);
    const QString prompt = QStringLiteral("画像ファイルを開いて下さい");
    g.DrawString(prompt, platform::IntDiv(platform::ToInt32(w - g.StringWidth(prompt)), 2),
                 platform::IntDiv(h - g.TextHeight(), 2));
    return false;
  }

  // The last picture's pixels are replaced whole; when nothing else holds
  // it, its memory is used again for the new picture.
  QImage buffer;
  if (offpic && offpic.use_count() == 1) buffer = offpic->image();
  offpic.reset();

  const QImage scan = ScanAsDrawn(*gspic);
  if (dimmed) {
    // Each hole is an s-by-s square around a measuring point: with s = 9, h = 4 and the square
    // starts 4 pixels left of and above the point.
    const int h = platform::IntDiv(s, 2);
    std::vector<QRect> holes;
    for (int i = 0, n = Count(dsx, dsy, kPoints); i < n; ++i)
      holes.emplace_back(dsx[i] - h, dsy[i] - h, s, s);
    scanshade::Punch(shadedScan(scan), scan, holes, &buffer);
  } else {
    scanshade::CopyScan(scan, &buffer);
  }
  offpic = std::make_shared<platform::Picture>(buffer);
  platform::Graphics& g = offpic->graphics();
  // Red, one pixel wide, is the pen drawReferenceMarks uses; the point loops set their own colour
  // for each point.
  g.ForeColor = kRed;
  g.PenWidth = 1;
  g.PenHeight = 1;
  return true;
}

void Window1::drawReferenceMarks() {
  platform::Graphics& g = offpic->graphics();
  for (int i = 0, n = Count(basex, basey, kReferencePoints); i < n; ++i) {
    const int bx = basex[i], by = basey[i];
    if (bx <= 0 || by <= 0) continue;  // not set
    g.DrawLine(bx, by - 3, bx, by + 3);
    g.DrawLine(bx - 3, by, bx + 3, by);
    g.DrawString(platform::Str(i + 1), bx + 5, by - 5);
  }
}

void Window1::DrawScreen() {
  const int s = sampleSize();
  const int h = platform::IntDiv(s, 2);
  if (!makeOffpic(false, s)) return;  // the prompt shows at the next paint

  platform::Graphics& g = offpic->graphics();
  const Page shown = page();
  if (shown == Page::ReferencePoints) {
    drawReferenceMarks();
  } else {
    for (int i = 0, n = Count(dsx, dsy, kPoints); i < n; ++i) {
      // The point being moved is blue, the rest red.
      g.ForeColor = i == mDragging ? kBlue : kRed;
      g.DrawRect(dsx[i] - h, dsy[i] - h, s, s);
      g.TextSize = labelTextSize();
      drawCentred(g, platform::Str(i) + "%", dsx[i], dsy[i] - h - 1);
      // From the results page on, the value goes below the square; a point beyond the end of ds
      // shows no value.
      if (shown >= Page::Results && i < static_cast<int>(ds.size())) {
        g.ForeColor = kBlue;
        drawCentred(g, platform::Str(ds[i]) + "%", dsx[i], dsy[i] + h + g.TextHeight());
      }
    }
  }
  // Drawn onto the canvas at once; Canvas1_Paint draws offpic again at later paints.
  Canvas1()->graphics().DrawPicture(*offpic, 0, 0);
}

void Window1::DrawScreen1(int32_t hl) {
  const int s = sampleSize();
  const int h = platform::IntDiv(s, 2);
  const Page shown = page();
  // The scan is dimmed from the measuring page on.
  if (!makeOffpic(shown >= Page::Measuring, s)) return;

  platform::Graphics& g = offpic->graphics();
  if (shown == Page::ReferencePoints) {
    drawReferenceMarks();
  } else {
    // Every comparison is strict: a value exactly 0.5 (or 1, or 1.5) away
    // falls in the weaker class.
    auto within = [hl](double d, double r) { return hl - r < d && d < hl + r; };
    for (int i = 0, n = Count(dsx, dsy, kPoints); i < n; ++i) {
      // A point without a measured value counts as 0, so with hl = 0 its label is coloured like a
      // measured 0.
      const float value = i < static_cast<int>(ds.size()) ? ds[i] : 0.0f;
      const double d = value;
      g.ForeColor = i == mDragging ? kBlue : kWhite;
      g.DrawRect(dsx[i] - h, dsy[i] - h, s, s);

      g.TextSize = labelTextSize();
      // With hl = 50, a value of 50.3 is red and 50.7 pink, while 51.0 keeps the square's white,
      // or blue while dragging.
      if (within(d, 1)) g.ForeColor = within(d, 0.5) ? kRed : kPink;
      // The point whose own percentage is hl is green, over any closeness colour.
      if (i == hl) g.ForeColor = kGreen;
      drawCentred(g, platform::Str(i) + "%", dsx[i], dsy[i] - h - 1);

      if (shown >= Page::Results) {
        // With hl = 50, 49.6 is yellow, 48.6 olive, and 48.5 blue.
        g.ForeColor = within(d, 1.5) ? (within(d, 0.5) ? kYellow : kOlive) : kBlue;
        drawCentred(g, platform::Str(value) + "%", dsx[i], dsy[i] + h + g.TextHeight());
        // The square is drawn again in the value's colour, over the white or blue one.
        g.DrawRect(dsx[i] - h, dsy[i] - h, s, s);
      }
    }
  }
  Canvas1()->graphics().DrawPicture(*offpic, 0, 0);
}
