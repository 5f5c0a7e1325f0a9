#include "platform/win32/paintbox.h"

#include <windowsx.h>

#include <algorithm>

#include "platform/win32/label.h"

namespace kxw {

HCURSOR CursorFor(TCursor c) {
  switch (c) {
    case TCursor::Cross: return LoadCursor(nullptr, IDC_CROSS);
    case TCursor::SizeNWSE: return LoadCursor(nullptr, IDC_SIZENWSE);
    case TCursor::SizeNESW: return LoadCursor(nullptr, IDC_SIZENESW);
  }
  return LoadCursor(nullptr, IDC_ARROW);
}

bool MouseEvents::HandleMouse(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
  ShiftState shift = MouseShiftState(wp);
  MouseButton button = MouseButton::Left;
  bool down = false, dbl = false;
  switch (msg) {
    case WM_MOUSEMOVE:
      OnMouseMove(shift, x, y);
      return true;
    case WM_LBUTTONDBLCLK: dbl = true; [[fallthrough]];
    case WM_LBUTTONDOWN: down = true; break;
    case WM_RBUTTONDBLCLK: dbl = true; [[fallthrough]];
    case WM_RBUTTONDOWN: down = true; button = MouseButton::Right; break;
    case WM_MBUTTONDBLCLK: dbl = true; [[fallthrough]];
    case WM_MBUTTONDOWN: down = true; button = MouseButton::Middle; break;
    case WM_LBUTTONUP: break;
    case WM_RBUTTONUP: button = MouseButton::Right; break;
    case WM_MBUTTONUP: button = MouseButton::Middle; break;
    default: return false;
  }
  if (down) {
    SetCapture(wnd);
    if (dbl) shift |= kDoubleClick;
    OnMouseDown(button, shift, x, y);
    // The double-click event is the left button's only; the other buttons'
    // second press is a press with the double-click mark.
    if (dbl && button == MouseButton::Left) OnDblClick();
  } else {
    if (!(wp & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) && GetCapture() == wnd) ReleaseCapture();
    OnMouseUp(button, shift, x, y);
  }
  return true;
}

// --- PaintBox ----------------------------------------------------------------

// The end of each drawing step (the canvas's last unlock) tells the box.
class PaintBox::Surface : public DibSurface {
 public:
  explicit Surface(PaintBox& box) : box_(box) {}
  void ReleaseDC(HDC, bool) override {
    if (Changed()) box_.Drawn();
  }

 private:
  PaintBox& box_;
};

PaintBox::PaintBox()
    : surface_(std::make_unique<Surface>(*this)), canvas_(*surface_), showTimer_(kShowGapMs) {
  showTimer_.OnTimer.Set([this] {
    CanvasLock hold(&canvas_);
    Show();
  });
}

PaintBox::~PaintBox() {
  DestroyHandle();
  showTimer_.SetEnabled(false);
}

bool PaintBox::Create(Control& parent, const Bounds& b) {
  {
    CanvasLock hold(&canvas_);
    surface_->Resize(b.width, b.height, Color());
  }
  return CreateHandle(&parent, {nullptr, 0, 0}, b);
}

bool PaintBox::ShowPending() {
  CanvasLock hold(&canvas_);
  return surface_->Changed();
}

void PaintBox::Drawn() {
  if (GetTickCount() - lastShow_ >= kShowGapMs)
    Show();
  else
    showTimer_.SetEnabled(true);
}

void PaintBox::Show() {
  HWND wnd = Handle();
  if (!wnd || !surface_->Changed()) return;
  // GetDC does not wait for the window's thread.
  WindowDC dc(wnd);
  surface_->CopyChanged(dc.dc());
  lastShow_ = GetTickCount();
}

void PaintBox::Resized() {
  CanvasLock hold(&canvas_);
  surface_->Resize(Control::Width(), Control::Height(), Color());
}

bool PaintBox::HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& r) {
  if (HandleMouse(Handle(), msg, wp, lp)) {
    r = 0;
    return true;
  }
  switch (msg) {
    case WM_ERASEBKGND:
      r = 1;  // the bitmap covers the whole area
      return true;
    case WM_PAINT: {
      PaintScope ps(Handle());
      OnPaint();
      CanvasLock hold(&canvas_);
      surface_->CopyTo(ps.dc(), ps.area());
      r = 0;
      return true;
    }
    default:
      return false;
  }
}

// --- Image -------------------------------------------------------------------

// The bitmap and its memory DC. The DC stays selected for the image's life;
// the canvas lock serialises its users (drawing threads and WM_PAINT).
class Image::Source : public DcSource {
 public:
  explicit Source(Image& img) : img_(img) {}
  ~Source() override {
    if (old_) SelectObject(dc_, old_);
    if (dc_) DeleteDC(dc_);
  }
  HDC AcquireDC() override { return dc_; }
  void ReleaseDC(HDC, bool drew) override {
    if (drew) img_.ShowChange();
  }
  TRect Area() const override { return TRect{0, 0, w_, h_}; }

  // Caller holds the canvas lock. The DC stays the same (the canvas may hold
  // it); only its bitmap is replaced, keeping the old picture top-left.
  void Resize(int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (dc_ && w == w_ && h == h_) return;
    HDC screen = GetDC(nullptr);
    if (!dc_) dc_ = CreateCompatibleDC(screen);
    OwnedBitmap bmp(CreateCompatibleBitmap(screen, w, h));
    HDC tmp = CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    if (!dc_ || !bmp || !tmp) {
      if (tmp) DeleteDC(tmp);
      return;
    }
    HGDIOBJ tmpOld = SelectObject(tmp, bmp.Get());
    RECT all{0, 0, w, h};
    FillRect(tmp, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (bmp_) BitBlt(tmp, 0, 0, std::min(w, w_), std::min(h, h_), dc_, 0, 0, SRCCOPY);
    SelectObject(tmp, tmpOld);
    DeleteDC(tmp);
    HGDIOBJ prev = SelectObject(dc_, bmp.Get());
    if (!old_) old_ = prev;  // the DC's own bitmap, put back at the end
    bmp_ = std::move(bmp);   // deletes the previous one, now deselected
    w_ = w;
    h_ = h;
  }
  HDC dc() const { return dc_; }

 private:
  Image& img_;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
  OwnedBitmap bmp_;
  int w_ = 0, h_ = 0;
};

Image::Image() : source_(std::make_unique<Source>(*this)), canvas_(std::make_unique<GdiCanvas>(*source_)) {}

Image::~Image() {
  DestroyHandle();
  canvas_.reset();  // gives the DC back before the bitmap goes
}

bool Image::Create(Control& parent, const Bounds& b) {
  {
    CanvasLock hold(canvas_.get());  // no DC yet: Lock finds none
    source_->Resize(b.width, b.height);
  }
  return CreateHandle(&parent, {nullptr, 0, 0}, b);
}

HDC Image::BitmapDC() const { return source_->dc(); }

void Image::AddOverlay(Label* l) {
  if (l && std::find(overlays_.begin(), overlays_.end(), l) == overlays_.end()) overlays_.push_back(l);
}

void Image::ShowChange() {
  Invalidate();
  for (Label* l : overlays_) l->Invalidate();
}

void Image::CopyTo(HDC dst, int dx, int dy, const RECT& r) {
  CanvasLock hold(canvas_.get());
  BitBlt(dst, dx, dy, r.right - r.left, r.bottom - r.top, source_->dc(), r.left, r.top, SRCCOPY);
}

void Image::Resized() {
  CanvasLock hold(canvas_.get());
  source_->Resize(Control::Width(), Control::Height());
}

bool Image::HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& r) {
  if (HandleMouse(Handle(), msg, wp, lp)) {
    r = 0;
    return true;
  }
  switch (msg) {
    case WM_ERASEBKGND:
      r = 1;
      return true;
    case WM_PAINT: {
      PaintScope ps(Handle());
      RECT rc;
      GetClientRect(Handle(), &rc);
      CopyTo(ps.dc(), 0, 0, rc);
      r = 0;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace kxw
