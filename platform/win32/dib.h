// A device-independent bitmap kept with its memory DC, drawn on both by GDI
// and straight into its pixels.
//
// Contents:
//   DibSurface   32-bit top-down DIB section with its own DC, kept for its
//                life; keeps the rectangle changed since it was last copied
#pragma once

#include "platform/win32/win.h"

#include "platform/win32/canvas.h"
#include "platform/win32/gdi.h"
#include "platform/win32/raster.h"

namespace kxw {

// The DC and the pixels are usable from any thread; the canvas lock
// serialises their users, and every member below expects it held.
class DibSurface : public DcSource {
 public:
  DibSurface() = default;
  ~DibSurface() override;
  DibSurface(const DibSurface&) = delete;
  DibSurface& operator=(const DibSurface&) = delete;

  // A new size; the old picture stays top-left, new parts get `fill`. The DC
  // stays the same (a canvas may hold it). False when GDI had no bitmap.
  bool Resize(int32_t w, int32_t h, TColor fill);

  HDC AcquireDC() override { return dc_; }
  void ReleaseDC(HDC, bool) override {}
  TRect Area() const override { return TRect{0, 0, w_, h_}; }
  bool KeepsDC() const override { return true; }
  void Touched(const TRect& r) override;

  PixelView Pixels() const { return PixelView{bits_, w_, h_, w_}; }
  bool Changed() const { return changed_.Left < changed_.Right; }
  // Copies `r` (clipped to the bitmap) to `dst` at the same place.
  void CopyTo(HDC dst, const RECT& r) const;
  // Copies the changed rectangle to `dst` and forgets it.
  void CopyChanged(HDC dst);

 private:
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
  OwnedBitmap bmp_;
  uint32_t* bits_ = nullptr;
  int32_t w_ = 0, h_ = 0;
  TRect changed_{0, 0, 0, 0};
};

}  // namespace kxw
