// Draws the program's pictures and its crosshair cursor and writes them as
// PNG files into the folder given on the command line:
//   Gradimet.png      the 128 x 128 program icon (opaque)
//   GradimetMask.png  its mask: white transparent, black opaque, gray partly
//   sgs.png           the step-chart diagram for the 120 x 216 image well,
//                     with reference points 1, 2 and 3 marked
//   cross2.png        a 32 x 32 crosshair cursor, hot spot at (16, 16)
// Run through the `pictures` build target; the results are committed.

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <cmath>
#include <cstdio>

namespace {

// What the splash window shows around the icon's tile before a mask is set:
// the usual light window background.
const QColor kIconSurround(0xEF, 0xEF, 0xEF);
const QRectF kIconTile(4, 4, 120, 120);
const double kIconTileRadius = 22;

QPainterPath IconTilePath() {
  QPainterPath path;
  path.addRoundedRect(kIconTile, kIconTileRadius, kIconTileRadius);
  return path;
}

// A tone curve over a gray step wedge on a dark rounded tile.
QImage DrawIcon() {
  QImage img(128, 128, QImage::Format_RGB32);
  img.fill(kIconSurround);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);

  QLinearGradient bg(0, 4, 0, 124);
  bg.setColorAt(0, QColor(0x43, 0x50, 0x63));
  bg.setColorAt(1, QColor(0x1c, 0x22, 0x2b));
  p.fillPath(IconTilePath(), bg);
  p.setPen(QPen(QColor(255, 255, 255, 40), 1));
  p.drawRoundedRect(kIconTile.adjusted(0.5, 0.5, -0.5, -0.5), kIconTileRadius - 0.5,
                    kIconTileRadius - 0.5);

  // Plot area and its grid.
  const QRectF plot(18, 16, 92, 66);
  p.setPen(QPen(QColor(255, 255, 255, 38), 1));
  for (int i = 0; i <= 4; ++i) {
    const double x = plot.left() + plot.width() * i / 4.0;
    const double y = plot.top() + plot.height() * i / 4.0;
    p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
  }
  // The identity, for comparison.
  p.setPen(QPen(QColor(255, 255, 255, 90), 1.2, Qt::DashLine));
  p.drawLine(plot.bottomLeft(), plot.topRight());

  // The corrected curve: a smooth lift of the shadows and mid-tones.
  auto curveAt = [&](double t) {
    const double v = std::pow(t, 0.55);
    return QPointF(plot.left() + t * plot.width(), plot.bottom() - v * plot.height());
  };
  QPainterPath curve(curveAt(0));
  for (int i = 1; i <= 64; ++i) curve.lineTo(curveAt(i / 64.0));
  p.setPen(QPen(QColor(0xff, 0xb4, 0x2a), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(curve);
  p.setPen(QPen(QColor(0xff, 0xb4, 0x2a), 2));
  p.setBrush(Qt::white);
  for (double t : {0.12, 0.35, 0.65}) p.drawEllipse(curveAt(t), 4.2, 4.2);

  // The step wedge, paper white to solid black.
  const int steps = 8;
  const QRectF wedge(18, 92, 92, 18);
  p.setRenderHint(QPainter::Antialiasing, false);
  for (int i = 0; i < steps; ++i) {
    const int level = 255 - static_cast<int>(std::lround(i * 255.0 / (steps - 1)));
    const double x0 = wedge.left() + wedge.width() * i / steps;
    const double x1 = wedge.left() + wedge.width() * (i + 1) / steps;
    p.fillRect(QRectF(x0, wedge.top(), x1 - x0, wedge.height()), QColor(level, level, level));
  }
  p.setPen(QPen(QColor(255, 255, 255, 110), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(wedge.adjusted(-0.5, -0.5, 0.5, 0.5));
  return img;
}

QImage DrawIconMask() {
  QImage img(128, 128, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(IconTilePath(), Qt::black);
  return img;
}

// The chart's rows: patch count, first column and direction, in the order
// the program numbers the patches (patch k has k % dot).
struct ChartRow {
  int count;
  int firstColumn;
  int step;
};
const ChartRow kChartRows[13] = {{3, 0, -1},  {5, -2, 1},  {8, 2, -1},  {10, -4, 1}, {10, 4, -1},
                                 {10, -4, 1}, {10, 4, -1}, {10, -4, 1}, {10, 4, -1}, {10, -4, 1},
                                 {7, 4, -1},  {5, -2, 1},  {3, 2, -1}};

// Cell geometry of the diagram: column c spans x = 55 + 10c .. 64 + 10c,
// row r spans y = 4 + 16r .. 19 + 16r.
const int kCellW = 10, kCellH = 16, kColumn0Left = 55, kRow0Top = 4;

void DrawMarker(QPainter& p, QPointF at, QPointF labelAt, const QString& number) {
  const QColor red(0xd8, 0x1e, 0x1e);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(Qt::white, 3.2));
  p.drawLine(at, labelAt);
  p.drawEllipse(at, 4, 4);
  p.setPen(QPen(red, 1.4));
  p.drawLine(at, labelAt);
  p.drawEllipse(at, 4, 4);
  p.setPen(Qt::NoPen);
  p.setBrush(red);
  p.drawEllipse(at, 1.3, 1.3);
  p.setPen(QPen(Qt::white, 1));
  p.drawEllipse(labelAt, 7.5, 7.5);
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(11);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRectF(labelAt.x() - 7.5, labelAt.y() - 7.5, 15, 15), Qt::AlignCenter, number);
}

QImage DrawChartDiagram() {
  QImage img(120, 216, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  const QColor rule(0x9a, 0x9a, 0x9a);
  int k = 0;
  for (int r = 0; r < 13; ++r) {
    const ChartRow& row = kChartRows[r];
    for (int i = 0; i < row.count; ++i, ++k) {
      const int c = row.firstColumn + i * row.step;
      const int x = kColumn0Left + kCellW * c, y = kRow0Top + kCellH * r;
      const int level = 255 - static_cast<int>(std::lround(k * 255.0 / 100.0));
      p.fillRect(x, y, kCellW + 1, kCellH + 1, rule);
      p.fillRect(x + 1, y + 1, kCellW - 1, kCellH - 1, QColor(level, level, level));
    }
  }
  // Point 1: between columns -3/-2 and rows 1/2; point 3: columns 2/3, same
  // rows; point 2: rows 11/12 below point 1. Labels sit in the empty corners.
  const double x1 = kColumn0Left + kCellW * -2, x3 = kColumn0Left + kCellW * 3;
  const double y1 = kRow0Top + kCellH * 2, y2 = kRow0Top + kCellH * 12;
  DrawMarker(p, QPointF(x1, y1), QPointF(x1 - 16, y1 - 17), QStringLiteral("1"));
  DrawMarker(p, QPointF(x3, y1), QPointF(x3 + 16, y1 - 17), QStringLiteral("3"));
  DrawMarker(p, QPointF(x1, y2), QPointF(x1 - 16, y2 + 10), QStringLiteral("2"));
  return img;
}

// Black hairs with a white rim, so the cross shows on dark and light scans;
// the centre is left open so the pixel under the hot spot stays visible.
QImage DrawCrosshair() {
  QImage img(32, 32, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  const int c = 16, inner = 3, outer = 14;
  auto arms = [&](const QColor& color, int grow) {
    for (int s : {-1, 1}) {
      const int a = c + s * inner, b = c + s * outer;
      const int lo = std::min(a, b) - grow, len = std::abs(b - a) + 1 + 2 * grow;
      p.fillRect(lo, c - grow, len, 1 + 2 * grow, color);
      p.fillRect(c - grow, lo, 1 + 2 * grow, len, color);
    }
  };
  arms(Qt::white, 1);
  arms(Qt::black, 0);
  return img;
}

bool Save(const QImage& img, const QDir& dir, const QString& name) {
  const QString path = dir.filePath(name);
  if (!img.save(path, "PNG")) {
    std::fprintf(stderr, "makepictures: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: makepictures OUTPUT_FOLDER\n");
    return 2;
  }
  const QDir dir(args.at(1));
  if (!dir.exists()) {
    std::fprintf(stderr, "makepictures: no folder %s\n", qPrintable(args.at(1)));
    return 1;
  }
  const bool ok = Save(DrawIcon(), dir, QStringLiteral("Gradimet.png")) &&
                  Save(DrawIconMask(), dir, QStringLiteral("GradimetMask.png")) &&
                  Save(DrawChartDiagram(), dir, QStringLiteral("sgs.png")) &&
                  Save(DrawCrosshair(), dir, QStringLiteral("cross2.png"));
  return ok ? 0 : 1;
}
