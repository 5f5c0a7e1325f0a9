// Our own line drawer: solid one-pixel polylines written straight into the
// memory of a 32-bit bitmap, pixel for pixel as GDI's Polyline draws them
// with a cosmetic pen (width 0 or 1).
//
// Contents:
//   PixelView        rows of 32-bit pixels, top row first
//   PixelOf          a 0x00BBGGRR colour as a 32-bit bitmap pixel
//   RasterHandles    whether the drawer takes these points
//   RasterPolyline   draws a polyline with copy or XOR, clipped to the view
#pragma once

#include <cstdint>

#include "platform/ports.h"

namespace kxw {

struct PixelView {
  uint32_t* bits = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 0;  // pixels from one row to the next
};

// Bitmaps hold blue in the low byte, colours hold red there.
inline uint32_t PixelOf(TColor c) {
  return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

// Coordinates beyond +-2^24 are left to GDI: the drawer's exact clipping
// arithmetic stays within 64 bits up to there.
bool RasterHandles(const TPoint* pts, int32_t count);

// Each segment from pts[i] to pts[i + 1] is drawn without its end pixel, so
// the polyline leaves out its last point and a joint is drawn once (by the
// segment it starts). Pixels outside the view are left out without moving
// the others. Answers a rectangle holding every pixel it drew (the points'
// box, not clipped).
TRect RasterPolyline(const PixelView& view, const TPoint* pts, int32_t count, uint32_t pixel,
                     bool xorPen);

}  // namespace kxw
