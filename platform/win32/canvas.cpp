#include "platform/win32/canvas.h"

#include <cstring>

namespace kxw {

TRect WindowDcSource::Area() const {
  RECT r{};
  if (wnd_) GetClientRect(wnd_, &r);
  return TRect{r.left, r.top, r.right, r.bottom};
}

// Locks the canvas for one drawing call and records whether it drew.
class GdiCanvas::Scope {
 public:
  explicit Scope(GdiCanvas& c, bool draws = true) : c_(c) {
    c_.Lock();
    if (draws && c_.dc_) c_.drew_ = true;
  }
  ~Scope() { c_.Unlock(); }
  HDC dc() const { return c_.dc_; }

 private:
  GdiCanvas& c_;
};

GdiCanvas::~GdiCanvas() {
  // A canvas destroyed while locked gives its DC back.
  if (dc_) {
    RestoreDC(dc_, saved_);
    src_.ReleaseDC(dc_, drew_);
  }
}

void GdiCanvas::Lock() {
  cs_.Enter();
  if (++depth_ == 1) {
    dc_ = src_.AcquireDC();
    drew_ = false;
    if (dc_) {
      saved_ = SaveDC(dc_);
      SetBkMode(dc_, OPAQUE);
      Apply(kAll);
      MoveToEx(dc_, pos_.X, pos_.Y, nullptr);
    }
  }
}

void GdiCanvas::Unlock() {
  if (!cs_.HeldByCaller()) return;  // unbalanced: ignore rather than corrupt the lock
  if (--depth_ == 0 && dc_) {
    RestoreDC(dc_, saved_);
    src_.ReleaseDC(dc_, drew_);
    dc_ = nullptr;
  }
  cs_.Leave();
}

// Selects the asked-for state into the held DC, rebuilding stale objects
// first. A new object is selected before the old one is deleted: GDI does not
// delete an object that is still selected.
void GdiCanvas::Apply(unsigned what) {
  if (!dc_) return;
  what |= stale_;
  if (what & kPen) {
    if (stale_ & kPen) {
      int style = penStyle_ == kPenDot ? PS_DOT : PS_SOLID;
      OwnedPen p(CreatePen(style, penWidth_ < 0 ? 0 : penWidth_, ToColorRef(penColor_)));
      SelectObject(dc_, p.Get());
      pen_ = std::move(p);
    } else {
      SelectObject(dc_, pen_.Get());
    }
  }
  if (what & kBrush) {
    if (stale_ & kBrush) {
      OwnedBrush b(CreateSolidBrush(ToColorRef(brushColor_)));
      SelectObject(dc_, b.Get());
      brush_ = std::move(b);
    } else {
      SelectObject(dc_, brush_.Get());
    }
    SetBkColor(dc_, ToColorRef(brushColor_));
  }
  if (what & kFont) {
    if (stale_ & kFont) {
      OwnedFont f = CreateFontFor(font_);
      SelectObject(dc_, f.Get());
      hfont_ = std::move(f);
    } else {
      SelectObject(dc_, hfont_.Get());
    }
  }
  if (what & kRop) SetROP2(dc_, rop_);
  if (what & kTextColor) SetTextColor(dc_, ToColorRef(font_.color));
  stale_ = 0;
}

TColor GdiCanvas::PenColor() const { return Read(penColor_); }
void GdiCanvas::SetPenColor(TColor c) { Write(penColor_, c, kPen); }
int32_t GdiCanvas::PenWidth() const { return Read(penWidth_); }
void GdiCanvas::SetPenWidth(int32_t w) { Write(penWidth_, w, kPen); }
uint8_t GdiCanvas::PenStyle() const { return Read(penStyle_); }
void GdiCanvas::SetPenStyle(uint8_t s) { Write(penStyle_, s, kPen); }
TColor GdiCanvas::BrushColor() const { return Read(brushColor_); }
void GdiCanvas::SetBrushColor(TColor c) { Write(brushColor_, c, kBrush); }
int32_t GdiCanvas::Rop2() const { return Read(rop_); }
void GdiCanvas::SetRop2(int32_t r) { Write(rop_, r, kRop); }
TPoint GdiCanvas::PenPos() const { return Read(pos_); }
FontDesc GdiCanvas::Font() const { return Read(font_); }

void GdiCanvas::SetFont(const char* name, int32_t sizePt, uint8_t style, bool fixedPitch) {
  FontDesc d = Font();
  d.name = name ? name : "";
  d.height = HeightFromPoints(sizePt);
  d.style = style;
  d.fixedPitch = fixedPitch;
  SetFontDesc(d);
}

void GdiCanvas::SetFontDesc(const FontDesc& d) {
  Guard g(cs_);
  bool same = d.name == font_.name && d.height == font_.height && d.style == font_.style &&
              d.fixedPitch == font_.fixedPitch;
  TColor oldColor = font_.color;
  font_ = d;
  if (!same) stale_ |= kFont;
  if (dc_) Apply((same ? 0u : kFont) | (oldColor != d.color ? kTextColor : 0u));
}

void GdiCanvas::SetFontColor(TColor c) {
  Guard g(cs_);
  font_.color = c;
  if (dc_) Apply(kTextColor);
}

void GdiCanvas::FillRect(const TRect& r) {
  Scope s(*this);
  if (!s.dc()) return;
  RECT rc{r.Left, r.Top, r.Right, r.Bottom};
  ::FillRect(s.dc(), &rc, brush_.Get());
}

void GdiCanvas::InvertRect(const TRect& r) {
  Scope s(*this);
  if (!s.dc()) return;
  RECT rc{r.Left, r.Top, r.Right, r.Bottom};
  ::InvertRect(s.dc(), &rc);
}

void GdiCanvas::MoveTo(int32_t x, int32_t y) {
  Scope s(*this, false);
  pos_ = {x, y};
  if (s.dc()) MoveToEx(s.dc(), x, y, nullptr);
}

void GdiCanvas::LineTo(int32_t x, int32_t y) {
  Scope s(*this);
  if (s.dc()) ::LineTo(s.dc(), x, y);
  pos_ = {x, y};
}

void GdiCanvas::Polyline(const TPoint* pts, int32_t count) {
  if (!pts || count < 2) return;
  Scope s(*this);
  if (!s.dc()) return;
  // TPoint and POINT are both two 32-bit integers in x, y order.
  static_assert(sizeof(TPoint) == sizeof(POINT), "point layout");
  ::Polyline(s.dc(), reinterpret_cast<const POINT*>(pts), count);
}

// The whole drawing area, not the DC's clip box: a window partly covered by
// another would otherwise report a smaller area to the engine.
TRect GdiCanvas::ClipRect() const { return src_.Area(); }

TSize GdiCanvas::TextExtent(const char* text) {
  Scope s(*this, false);
  SIZE sz{0, 0};
  if (text && s.dc()) GetTextExtentPoint32A(s.dc(), text, static_cast<int>(strlen(text)), &sz);
  return TSize{sz.cx, sz.cy};
}

void GdiCanvas::TextOut(int32_t x, int32_t y, const char* text) {
  if (!text) return;
  Scope s(*this);
  if (s.dc()) ::TextOutA(s.dc(), x, y, text, static_cast<int>(strlen(text)));
}

}  // namespace kxw
