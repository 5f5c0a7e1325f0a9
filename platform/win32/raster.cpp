#include "platform/win32/raster.h"

#include <algorithm>

namespace kxw {

namespace {

constexpr int32_t kMaxCoord = 1 << 24;

// Floor and ceiling of n / d for d > 0.
int64_t FloorDiv(int64_t n, int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }
int64_t CeilDiv(int64_t n, int64_t d) { return -FloorDiv(-n, d); }

struct Bounds {
  int32_t l = INT32_MAX, t = INT32_MAX, r = INT32_MIN, b = INT32_MIN;
  void Add(int32_t x, int32_t y) {
    l = std::min(l, x);
    t = std::min(t, y);
    r = std::max(r, x);
    b = std::max(b, y);
  }
};

template <bool Xor>
inline void Run(uint32_t* p, int32_t n, int32_t majorStep, int32_t minorStep, int32_t err,
                int32_t add, int32_t wrap, uint32_t pixel) {
  for (; n > 0; --n) {
    if (Xor) *p ^= pixel; else *p = pixel;
    p += majorStep;
    err += add;
    if (err >= wrap) {
      err -= wrap;
      p += minorStep;
    }
  }
}

// One segment without its end pixel, clipped to the view. Step i (0 <= i < a) of the major axis
// puts the minor axis at m(i) = floor((2 i b + a - h) / 2a), the nearest
// pixel with halves settled by h; clipping only picks the range of i.
// Within the coordinate bound the error terms fit in 32 bits.
void Segment(const PixelView& v, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t pixel,
             bool xorPen) {
  const int32_t dx = x1 - x0, dy = y1 - y0;
  if (dx == 0 && dy == 0) return;
  const int32_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  const int32_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const bool xMajor = adx >= ady;
  const int32_t a = xMajor ? adx : ady, b = xMajor ? ady : adx;
  const int32_t sw = xMajor ? sy : sx;
  // A line passing exactly halfway between two pixels of the minor axis
  // takes the one with the smaller coordinate (above, or to the left).
  const int32_t h = sw > 0 ? 1 : 0;
  const int32_t majorStep = xMajor ? sx : sy * v.stride;
  const int32_t minorStep = xMajor ? sy * v.stride : sx;

  const int64_t u0 = xMajor ? x0 : y0, w0 = xMajor ? y0 : x0;
  const int32_t su = xMajor ? sx : sy;
  const int64_t uSize = xMajor ? v.width : v.height, wSize = xMajor ? v.height : v.width;
  // The major axis inside the view.
  int64_t lo = 0, hi = a - 1;
  if (su > 0) {
    lo = std::max(lo, -u0);
    hi = std::min(hi, uSize - 1 - u0);
  } else {
    lo = std::max(lo, u0 - uSize + 1);
    hi = std::min(hi, u0);
  }
  // The minor axis inside the view: m within mLo..mHi.
  const int64_t mLo = sw > 0 ? -w0 : w0 - wSize + 1;
  const int64_t mHi = sw > 0 ? wSize - 1 - w0 : w0;
  const int64_t a2 = 2 * int64_t(a), b2 = 2 * int64_t(b);
  if (b == 0) {
    if (mLo > 0 || mHi < 0) return;
  } else {
    if (mLo > 0) lo = std::max(lo, CeilDiv(a2 * mLo - a + h, b2));
    hi = std::min(hi, CeilDiv(a2 * (mHi + 1) - a + h, b2) - 1);
  }
  if (lo > hi) return;

  const int64_t num = lo * b2 + a - h;
  const int64_t m = FloorDiv(num, a2);
  const int64_t err = num - a2 * m;
  const int64_t uA = u0 + su * lo, wA = w0 + sw * m;
  const int32_t xA = int32_t(xMajor ? uA : wA), yA = int32_t(xMajor ? wA : uA);

  uint32_t* p = v.bits + int64_t(yA) * v.stride + xA;
  if (xorPen)
    Run<true>(p, int32_t(hi - lo + 1), majorStep, minorStep, int32_t(err), 2 * b, 2 * a, pixel);
  else
    Run<false>(p, int32_t(hi - lo + 1), majorStep, minorStep, int32_t(err), 2 * b, 2 * a, pixel);
}

}  // namespace

bool RasterHandles(const TPoint* pts, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (pts[i].X < -kMaxCoord || pts[i].X > kMaxCoord || pts[i].Y < -kMaxCoord || pts[i].Y > kMaxCoord)
      return false;
  return true;
}

TRect RasterPolyline(const PixelView& view, const TPoint* pts, int32_t count, uint32_t pixel,
                     bool xorPen) {
  if (!view.bits || view.width <= 0 || view.height <= 0 || count < 2) return TRect{0, 0, 0, 0};
  const uint32_t w = uint32_t(view.width), hgt = uint32_t(view.height);
  const int32_t stride = view.stride;
  auto inside = [w, hgt](const TPoint& p) { return uint32_t(p.X) < w && uint32_t(p.Y) < hgt; };
  // The points' box holds every pixel drawn; the caller clips it.
  Bounds bounds;
  bounds.Add(pts[0].X, pts[0].Y);
  bool in0 = inside(pts[0]);
  for (int32_t i = 0; i + 1 < count; ++i) {
    const TPoint p0 = pts[i], p1 = pts[i + 1];
    bounds.Add(p1.X, p1.Y);
    const bool in1 = inside(p1);
    if (!(in0 && in1)) {
      Segment(view, p0.X, p0.Y, p1.X, p1.Y, pixel, xorPen);
      in0 = in1;
      continue;
    }
    in0 = in1;
    // Both ends inside, so every pixel between them is: no clipping.
    const int32_t dx = p1.X - p0.X, dy = p1.Y - p0.Y;
    if ((dx | dy) == 0) continue;
    const int32_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const int32_t xStep = dx < 0 ? -1 : 1, yStep = dy < 0 ? -stride : stride;
    int32_t a, b, h, major, minor;
    if (adx >= ady) {
      a = adx, b = ady, h = dy >= 0, major = xStep, minor = yStep;
    } else {
      a = ady, b = adx, h = dx >= 0, major = yStep, minor = xStep;
    }
    uint32_t* p = view.bits + p0.Y * stride + p0.X;
    if (xorPen)
      Run<true>(p, a, major, minor, a - h, 2 * b, 2 * a, pixel);
    else
      Run<false>(p, a, major, minor, a - h, 2 * b, 2 * a, pixel);
  }
  return TRect{bounds.l, bounds.t, bounds.r + 1, bounds.b + 1};
}

}  // namespace kxw
