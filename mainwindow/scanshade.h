#pragma once
// The pixel work behind the scan view's picture: the scan copied as it is, or
// dimmed outside the sample squares. The picture's buffer is reused from one
// pointer movement to the next, so that following the pointer costs no new
// scan-sized memory each time, and the dimmed scan can be kept and only
// copied while the scan stays the same.

#include <QImage>
#include <QRect>
#include <vector>

namespace scanshade {

// The dimming: a #555555 shade seen through a #AAAAAA mask (white
// transparent, black opaque), that is #555555 at an opacity of 1/3.
constexpr int kShade = 0x55;
constexpr int kMaskGray = 0xAA;

// One pixel under the shade, rounded as a masked picture drawn over it is.
QRgb Shaded(QRgb pixel);

// out becomes a copy of scan (32-bit RGB). out's buffer is reused when it
// has the scan's size and format and is not shared.
void CopyScan(const QImage& scan, QImage* out);

// The whole scan under the shade (32-bit RGB).
QImage ShadedScan(const QImage& scan);

// out becomes the shaded scan everywhere except inside the holes, where it
// shows the scan untouched. Holes may overlap and reach beyond the scan.
// shaded must be ShadedScan(scan). out's buffer is reused as by CopyScan.
void Punch(const QImage& shaded, const QImage& scan, const std::vector<QRect>& holes, QImage* out);

}  // namespace scanshade
