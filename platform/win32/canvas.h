// A GDI canvas implementing the engine's canvas port.
//
// Contents:
//   DcSource       where a canvas gets its device context (window or bitmap)
//   WindowDcSource GetDC/ReleaseDC on a window; safe from any thread
//   GdiCanvas      ICanvas on a DcSource: pen, brush, font, raster mode,
//                  fills, lines, polylines, inversion, text; re-entrant lock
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
  // A DC to draw on, or null when there is nothing to draw on (no window).
  virtual HDC AcquireDC() = 0;
  // Gives the DC back; `drew` tells whether anything was drawn.
  virtual void ReleaseDC(HDC dc, bool drew) = 0;
  // The drawable area in canvas coordinates.
  virtual TRect Area() const = 0;
};

// Draws straight onto a window's client area. GetDC does not wait for the
// window's thread, so a feeding thread can draw while the window thread is
// blocked on the data lock.
class WindowDcSource : public DcSource {
 public:
  explicit WindowDcSource(HWND wnd = nullptr) : wnd_(wnd) {}
  void SetWindow(HWND wnd) { wnd_ = wnd; }
  HDC AcquireDC() override { return wnd_ ? GetDC(wnd_) : nullptr; }
  void ReleaseDC(HDC dc, bool) override { ::ReleaseDC(wnd_, dc); }
  TRect Area() const override;

 private:
  HWND wnd_;
};

// GDI semantics throughout: pen width 0 is one pixel, a polyline leaves out
// its last pixel and draws nothing with fewer than 2 points, the raster mode
// applies to pen drawing, text is drawn opaque on the brush colour and
// neither text nor polylines move the pen position.
//
// The DC is taken when the lock depth goes from 0 to 1 and given back when it
// returns to 0, so a locked batch of calls uses one DC; every call locks
// itself, so unlocked calls work too. All operations are safe from any
// thread; calls from several threads serialise on the lock.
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
  TColor BrushColor() const;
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

 private:
  class Scope;
  void Apply(unsigned what);
  template <class T>
  T Read(const T& field) const {
    Guard g(cs_);
    return field;
  }
  // Stores a pen, brush or mode value; the GDI object is rebuilt on next use.
  template <class T>
  void Write(T& field, T value, unsigned bit) {
    Guard g(cs_);
    if (field == value && !(stale_ & bit)) return;
    field = value;
    if (bit != kRop) stale_ |= bit;
    if (dc_) Apply(bit);
  }

  enum : unsigned { kPen = 1, kBrush = 2, kFont = 4, kRop = 8, kTextColor = 16, kAll = 31 };

  DcSource& src_;
  mutable CriticalSection cs_;
  int depth_ = 0;
  HDC dc_ = nullptr;
  int saved_ = 0;
  bool drew_ = false;

  TColor penColor_ = 0;
  int32_t penWidth_ = 1;
  uint8_t penStyle_ = kPenSolid;
  TColor brushColor_ = 0xFFFFFF;
  int32_t rop_ = kRopCopyPen;
  FontDesc font_;
  TPoint pos_{0, 0};

  OwnedPen pen_;
  OwnedBrush brush_;
  OwnedFont hfont_;
  unsigned stale_ = kAll;  // GDI objects to be rebuilt before the next use
};

}  // namespace kxw
