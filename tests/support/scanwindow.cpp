/*
 * Helpers that make a noisy gray scan, save it as a TIFF, open it through the window's open
 * command with a scripted dialog answer, and compare the window's magnifier buffer with the
 * source. OpenThroughDialog queues the dialog answer before OpenTifFile runs, so the answer is
 * waiting when the command opens its dialog.
 */
#include "tests/support/scanwindow.h"

#include <QImageWriter>

#include "mainwindow/window1.h"
#include "platform/dialogs.h"

namespace testsupport {

QImage NoisyGrayImage(int width, int height) {
  QImage img(width, height, QImage::Format_Grayscale8);
  for (int y = 0; y < height; ++y) {
    uchar* line = img.scanLine(y);
    for (int x = 0; x < width; ++x) {
      // Both coordinates are multiplied and mixed, then shifts and a multiply carry high bits down
      // into the low byte that is kept.
      uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
      h ^= h >> 13;
      h *= 0x5bd1e995u;
      h ^= h >> 15;
      line[x] = uchar(h & 0xff);
    }
  }
  return img;
}

bool WriteGrayTiff(const QString& path, const QImage& gray, bool lzw) {
  QImageWriter writer(path, "tiff");
  writer.setCompression(lzw ? 1 : 0);
  return writer.write(gray);
}

void OpenThroughDialog(Window1* w, const QString& path) {
  platform::Dialogs::answerNext(path);
  w->OpenTifFile();
}

QString MagnifierMismatch(const Window1* w, const QImage& source, int x, int y) {
  if (!w->Buf || w->Buf->isNull()) return QStringLiteral("no magnifier image");
  const QImage& buf = w->Buf->image();
  // Even positions, clear of the crosshair and the sample square.
  for (int v : {0, 40, 70, 130, 160, 198}) {
    for (int u : {0, 40, 70, 130, 160, 198}) {
      // Buf shows the scan at twice its scale with (x, y) at Buf (100, 100): for x = 100, u = 130
      // reads scan column 100 - 50 + 65 = 115.
      const int sx = x - 50 + u / 2;
      const int sy = y - 50 + v / 2;
      const bool inside = sx >= 0 && sy >= 0 && sx < source.width() && sy < source.height();
      // Alpha is forced opaque on both sides, so only colour differences count; outside the scan
      // an opaque black is expected.
      const QRgb want = inside ? source.pixel(sx, sy) | 0xff000000u : 0xff000000u;
      const QRgb got = buf.pixel(u, v) | 0xff000000u;
      if (got != want) {
        return QStringLiteral("magnifier (%1, %2) shows %3, scan (%4, %5) is %6")
            .arg(u)
            .arg(v)
            .arg(got, 8, 16)
            .arg(sx)
            .arg(sy)
            .arg(want, 8, 16);
      }
    }
  }
  return {};
}

}  // namespace testsupport
