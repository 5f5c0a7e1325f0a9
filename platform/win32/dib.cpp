#include "platform/win32/dib.h"

#include <algorithm>

namespace kxw {

DibSurface::~DibSurface() {
  if (old_) SelectObject(dc_, old_);
  if (dc_) DeleteDC(dc_);
}

bool DibSurface::Resize(int32_t w, int32_t h, TColor fill) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (bits_ && w == w_ && h == h_) return true;
  if (!dc_) dc_ = CreateCompatibleDC(nullptr);
  if (!dc_) return false;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;  // top row first
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  OwnedBitmap bmp(CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bmp || !bits) return false;
  GdiFlush();  // GDI's pending work on the old bitmap is done before it is read
  uint32_t* to = static_cast<uint32_t*>(bits);
  std::fill(to, to + size_t(w) * h, PixelOf(fill));
  for (int32_t y = 0; y < std::min(h, h_); ++y)
    std::copy(bits_ + size_t(y) * w_, bits_ + size_t(y) * w_ + std::min(w, w_), to + size_t(y) * w);
  HGDIOBJ prev = SelectObject(dc_, bmp.Get());
  if (!old_) old_ = prev;  // the DC's own bitmap, put back at the end
  bmp_ = std::move(bmp);   // deletes the previous one, now deselected
  bits_ = to;
  w_ = w;
  h_ = h;
  changed_ = TRect{0, 0, w, h};
  return true;
}

void DibSurface::Touched(const TRect& r) {
  const TRect c{std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, w_), std::min(r.Bottom, h_)};
  if (c.Left >= c.Right || c.Top >= c.Bottom) return;
  if (!Changed()) {
    changed_ = c;
    return;
  }
  changed_.Left = std::min(changed_.Left, c.Left);
  changed_.Top = std::min(changed_.Top, c.Top);
  changed_.Right = std::max(changed_.Right, c.Right);
  changed_.Bottom = std::max(changed_.Bottom, c.Bottom);
}

void DibSurface::CopyTo(HDC dst, const RECT& r) const {
  const int32_t l = std::max<int32_t>(r.left, 0), t = std::max<int32_t>(r.top, 0);
  const int32_t rr = std::min<int32_t>(r.right, w_), b = std::min<int32_t>(r.bottom, h_);
  if (!dst || !dc_ || l >= rr || t >= b) return;
  GdiFlush();
  BitBlt(dst, l, t, rr - l, b - t, dc_, l, t, SRCCOPY);
}

void DibSurface::CopyChanged(HDC dst) {
  if (!Changed()) return;
  CopyTo(dst, RECT{changed_.Left, changed_.Top, changed_.Right, changed_.Bottom});
  changed_ = TRect{0, 0, 0, 0};
}

}  // namespace kxw
