// A GDI canvas implementing the engine's canvas port.
//
// Contents:
//   DcSource       where a canvas gets its device context
//   GdiCanvas      ICanvas on a DcSource: pen, brush, font, raster mode,
//                  fills, lines, polylines, inversion, text; re-entrant lock
//   DibCanvas      GdiCanvas on a DibSurface whose solid thin lines our own
//                  line drawer writes straight into the bitmap
#pragma once

#include "platform/win32/win.h"

#include "platform/ports.h"
#include "platform/win32/fonts.h"
#include "platform/win32/gdi.h"
#include "platform/win32/lock.h"

namespace kxw {

class DcSource {
 public:
  virtual ~DcSource() = default;
  // A DC to draw on, or null when there is nothing to draw on (no bitmap yet).
  virtual HDC AcquireDC() = 0;
  // Gives the DC back; `drew` tells whether anything was drawn.
  virtual void ReleaseDC(HDC dc, bool drew) = 0;
  // The drawable area in canvas coordinates.
  virtual TRect Area() const = 0;
  // The same DC every time, its selected objects left in it between locks.
  virtual bool KeepsDC() const { return false; }
  // Called, under the canvas lock, with the bounds of each drawing (not
  // clipped; may be larger than what changed).
  virtual void Touched(const TRect&) {}
};

// GDI semantics throughout: pen width 0 is one pixel, a polyline leaves out
// its last pixel and draws nothing with fewer than 2 points, the raster mode
// applies to pen drawing, text is drawn opaque on the brush colour and
// neither text nor polylines move the pen position.
//
// The DC is taken when the lock depth goes from 0 to 1 and given back when it
// returns to 0, so a locked batch of calls uses one DC; every call locks
// itself, so unlocked calls work too. All operations are safe from any
// thread; calls from several threads serialise on the lock. Pens, brushes and
// fonts are made and selected only when a GDI call needs them.
class GdiCanvas : public ICanvas {
 public:
  explicit GdiCanvas(DcSource& source) : src_(source) {}
  ~GdiCanvas() override;

  void Lock() override;
  void Unlock() override;

  TColor PenColor() const override;
  void SetPenColor(TColor c) override;
  int32_t PenWidth() const override;
  void SetPenWidth(int32_t w) override;
  uint8_t PenStyle() const override;
  void SetPenStyle(uint8_t style) override;
  void SetBrushColor(TColor c) override;
  int32_t Rop2() const override;
  void SetRop2(int32_t rop) override;

  void SetFont(const char* name, int32_t sizePt, uint8_t style, bool fixedPitch) override;
  void SetFontColor(TColor c) override;
  // The same with a full description (height in GDI units).
  void SetFontDesc(const FontDesc& d);
  FontDesc Font() const;

  void FillRect(const TRect& r) override;
  void InvertRect(const TRect& r) override;
  void MoveTo(int32_t x, int32_t y) override;
  void LineTo(int32_t x, int32_t y) override;
  TPoint PenPos() const override;
  void Polyline(const TPoint* pts, int32_t count) override;
  TRect ClipRect() const override;
  TSize TextExtent(const char* text) override;
  void TextOut(int32_t x, int32_t y, const char* text) override;

  // The current DC while locked (null when none could be had), for callers
  // that draw with raw GDI between Lock and Unlock.
  HDC Handle() const { return dc_; }

 protected:
  // Locks the canvas for one drawing call and records that it drew; GDI
  // calls mark themselves so our own writes to the pixels can wait for them.
  class Scope {
   public:
    enum Kind { kReads, kGdi, kOwn };
    explicit Scope(GdiCanvas& c, Kind k = kGdi);
    ~Scope() { c_.Unlock(); }
    HDC dc() const { return c_.dc_; }

   private:
    GdiCanvas& c_;
  };
  // GDI drawing since the last GdiFlush.
  bool gdiPending_ = false;
  void Touched(const TRect& r) { src_.Touched(r); }

  TColor penColor_ = 0;
  int32_t penWidth_ = 1;
  uint8_t penStyle_ = kPenSolid;
  int32_t rop_ = kRopCopyPen;
  TPoint pos_{0, 0};

 private:
  // Makes and selects what a GDI call needs, rebuilding changed objects.
  void Use(unsigned what);
  template <class T>
  T Read(const T& field) const {
    Guard g(cs_);
    return field;
  }
  // Stores a pen, brush or mode value; the GDI object is rebuilt on next use.
  template <class T>
  void Write(T& field, T value, unsigned bit) {
    Guard g(cs_);
    if (field == value) return;
    field = value;
    if (bit != kRop) stale_ |= bit;
    inDc_ &= ~bit;
  }

  enum : unsigned { kPen = 1, kBrush = 2, kFont = 4, kRop = 8, kTextColor = 16, kBkMode = 32, kAll = 63 };

  DcSource& src_;
  mutable CriticalSection cs_;
  int depth_ = 0;
  HDC dc_ = nullptr;
  int saved_ = 0;
  bool drew_ = false;

  TColor brushColor_ = 0xFFFFFF;
  FontDesc font_;

  OwnedPen pen_;
  OwnedBrush brush_;
  OwnedFont hfont_;
  unsigned stale_ = kAll;  // GDI objects to be rebuilt before the next use
  unsigned inDc_ = 0;      // state selected into dc_ and still current
};

// The trace area's canvas: everything the GDI canvas draws, on a bitmap kept
// in memory. Solid polylines and lines of width 0 or 1, copied or XORed,
// are drawn by our line drawer into the bitmap's pixels, with the pixels GDI
// would give; other pens go to GDI on the same DC, in the order drawn.
class DibSurface;
class DibCanvas : public GdiCanvas {
 public:
  explicit DibCanvas(DibSurface& surface);

  void LineTo(int32_t x, int32_t y) override;
  void Polyline(const TPoint* pts, int32_t count) override;

 private:
  // True when our drawer took the polyline.
  bool Raster(const TPoint* pts, int32_t count);
  DibSurface& surface_;
};

}  // namespace kxw
