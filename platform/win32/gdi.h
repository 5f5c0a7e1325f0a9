// GDI ownership and device-context scopes.
//
// Contents:
//   GdiObject<H>          an owned GDI object handle, deleted with it
//   OwnedPen/Brush/Font/Bitmap
//   SelectScope           selects an object into a DC, restores the old one
//   PaintScope            BeginPaint/EndPaint
//   WindowDC              GetDC/ReleaseDC (usable from any thread)
//   MemoryDC              a compatible DC with its own bitmap
#pragma once

#include "platform/win32/win.h"

#include <utility>

namespace kxw {

template <class H>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(H h) : h_(h) {}
  ~GdiObject() { Reset(); }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  GdiObject(GdiObject&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
  GdiObject& operator=(GdiObject&& o) noexcept {
    if (this != &o) { Reset(); h_ = std::exchange(o.h_, nullptr); }
    return *this;
  }

  H Get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }
  void Reset(H h = nullptr) {
    if (h_) DeleteObject(h_);
    h_ = h;
  }
  H Release() { return std::exchange(h_, nullptr); }

 private:
  H h_ = nullptr;
};

using OwnedPen = GdiObject<HPEN>;
using OwnedBrush = GdiObject<HBRUSH>;
using OwnedFont = GdiObject<HFONT>;
using OwnedBitmap = GdiObject<HBITMAP>;

// Selects an object for its scope and puts the previous one back.
class SelectScope {
 public:
  SelectScope(HDC dc, HGDIOBJ obj) : dc_(dc), old_(obj ? SelectObject(dc, obj) : nullptr) {}
  ~SelectScope() { if (old_) SelectObject(dc_, old_); }
  SelectScope(const SelectScope&) = delete;
  SelectScope& operator=(const SelectScope&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

class PaintScope {
 public:
  explicit PaintScope(HWND wnd) : wnd_(wnd) { dc_ = BeginPaint(wnd_, &ps_); }
  ~PaintScope() { EndPaint(wnd_, &ps_); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  HDC dc() const { return dc_; }
  const RECT& area() const { return ps_.rcPaint; }

 private:
  HWND wnd_;
  HDC dc_;
  PAINTSTRUCT ps_;
};

// GetDC does not ask the window's thread, so this may be used from any thread.
class WindowDC {
 public:
  explicit WindowDC(HWND wnd) : wnd_(wnd), dc_(GetDC(wnd)) {}
  ~WindowDC() { if (dc_) ReleaseDC(wnd_, dc_); }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  HDC dc() const { return dc_; }

 private:
  HWND wnd_;
  HDC dc_;
};

// A memory DC holding a bitmap compatible with `like` (the screen when null).
class MemoryDC {
 public:
  MemoryDC(HDC like, int w, int h) {
    dc_ = CreateCompatibleDC(like);
    HDC screen = like ? like : GetDC(nullptr);
    bmp_.Reset(CreateCompatibleBitmap(screen, w > 0 ? w : 1, h > 0 ? h : 1));
    if (!like) ReleaseDC(nullptr, screen);
    if (dc_ && bmp_) old_ = SelectObject(dc_, bmp_.Get());
  }
  ~MemoryDC() {
    if (old_) SelectObject(dc_, old_);
    if (dc_) DeleteDC(dc_);
  }
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bmp_.Get(); }
  explicit operator bool() const { return dc_ && bmp_; }

 private:
  HDC dc_ = nullptr;
  OwnedBitmap bmp_;
  HGDIOBJ old_ = nullptr;
};

inline COLORREF ToColorRef(uint32_t c) { return static_cast<COLORREF>(c & 0x00FFFFFF); }

}  // namespace kxw
