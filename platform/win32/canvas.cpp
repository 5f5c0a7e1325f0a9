#include "platform/win32/canvas.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/dib.h"

namespace kxw {

GdiCanvas::Scope::Scope(GdiCanvas& c, Kind k) : c_(c) {
  c_.Lock();
  if (k != kReads && c_.dc_) {
    c_.drew_ = true;
    if (k == kGdi) c_.gdiPending_ = true;
  }
}

GdiCanvas::~GdiCanvas() {
  // A canvas destroyed while locked gives its DC back (a kept DC stays set
  // between locks and belongs to its source).
  if (dc_ && depth_ > 0) {
    if (!src_.KeepsDC()) RestoreDC(dc_, saved_);
    src_.ReleaseDC(dc_, drew_);
  }
}

void GdiCanvas::Lock() {
  cs_.Enter();
  if (++depth_ == 1) {
    HDC dc = src_.AcquireDC();
    drew_ = false;
    if (!src_.KeepsDC() || dc != dc_) inDc_ = 0;
    dc_ = dc;
    if (dc_ && !src_.KeepsDC()) saved_ = SaveDC(dc_);
  }
}

void GdiCanvas::Unlock() {
  if (!cs_.HeldByCaller()) return;  // unbalanced: ignore rather than corrupt the lock
  if (--depth_ == 0 && dc_) {
    if (!src_.KeepsDC()) {
      RestoreDC(dc_, saved_);
      src_.ReleaseDC(dc_, drew_);
      dc_ = nullptr;
    } else {
      src_.ReleaseDC(dc_, drew_);  // the DC and what is selected in it stay
    }
  }
  cs_.Leave();
}

// A new object is selected before the old one is deleted: GDI does not
// delete an object that is still selected.
void GdiCanvas::Use(unsigned what) {
  if (!dc_) return;
  what &= ~inDc_;
  if (what & kPen) {
    if (stale_ & kPen) {
      int style = penStyle_ == kPenDot ? PS_DOT : PS_SOLID;
      OwnedPen p(CreatePen(style, penWidth_ < 0 ? 0 : penWidth_, ToColorRef(penColor_)));
      SelectObject(dc_, p.Get());
      pen_ = std::move(p);
      stale_ &= ~kPen;
    } else {
      SelectObject(dc_, pen_.Get());
    }
  }
  if (what & kBrush) {
    if (stale_ & kBrush) {
      OwnedBrush b(CreateSolidBrush(ToColorRef(brushColor_)));
      SelectObject(dc_, b.Get());
      brush_ = std::move(b);
      stale_ &= ~kBrush;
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
      stale_ &= ~kFont;
    } else {
      SelectObject(dc_, hfont_.Get());
    }
  }
  if (what & kRop) SetROP2(dc_, rop_);
  if (what & kTextColor) SetTextColor(dc_, ToColorRef(font_.color));
  if (what & kBkMode) SetBkMode(dc_, OPAQUE);
  inDc_ |= what;
}

TColor GdiCanvas::PenColor() const { return Read(penColor_); }
void GdiCanvas::SetPenColor(TColor c) { Write(penColor_, c, kPen); }
int32_t GdiCanvas::PenWidth() const { return Read(penWidth_); }
void GdiCanvas::SetPenWidth(int32_t w) { Write(penWidth_, w, kPen); }
uint8_t GdiCanvas::PenStyle() const { return Read(penStyle_); }
void GdiCanvas::SetPenStyle(uint8_t s) { Write(penStyle_, s, kPen); }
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
  if (!same) {
    stale_ |= kFont;
    inDc_ &= ~kFont;
  }
  if (font_.color != d.color) inDc_ &= ~kTextColor;
  font_ = d;
}

void GdiCanvas::SetFontColor(TColor c) {
  Guard g(cs_);
  font_.color = c;
  inDc_ &= ~kTextColor;
}

namespace {

// Bounds of a polyline drawn with a pen of width w.
TRect LineBounds(const TPoint* pts, int32_t count, int32_t w) {
  TRect r{pts[0].X, pts[0].Y, pts[0].X, pts[0].Y};
  for (int32_t i = 1; i < count; ++i) {
    r.Left = std::min(r.Left, pts[i].X);
    r.Top = std::min(r.Top, pts[i].Y);
    r.Right = std::max(r.Right, pts[i].X);
    r.Bottom = std::max(r.Bottom, pts[i].Y);
  }
  const int32_t m = w / 2 + 2;
  return TRect{r.Left - m, r.Top - m, r.Right + m, r.Bottom + m};
}

}  // namespace

void GdiCanvas::FillRect(const TRect& r) {
  Scope s(*this);
  if (!s.dc()) return;
  Use(kBrush);
  RECT rc{r.Left, r.Top, r.Right, r.Bottom};
  ::FillRect(s.dc(), &rc, brush_.Get());
  Touched(r);
}

void GdiCanvas::InvertRect(const TRect& r) {
  Scope s(*this);
  if (!s.dc()) return;
  RECT rc{r.Left, r.Top, r.Right, r.Bottom};
  ::InvertRect(s.dc(), &rc);
  Touched(r);
}

void GdiCanvas::MoveTo(int32_t x, int32_t y) {
  Guard g(cs_);
  pos_ = {x, y};
}

void GdiCanvas::LineTo(int32_t x, int32_t y) {
  Scope s(*this);
  const TPoint line[2] = {pos_, {x, y}};
  if (s.dc()) {
    Use(kPen | kRop);
    MoveToEx(s.dc(), pos_.X, pos_.Y, nullptr);
    ::LineTo(s.dc(), x, y);
    Touched(LineBounds(line, 2, penWidth_));
  }
  pos_ = {x, y};
}

void GdiCanvas::Polyline(const TPoint* pts, int32_t count) {
  if (!pts || count < 2) return;
  Scope s(*this);
  if (!s.dc()) return;
  Use(kPen | kRop);
  // TPoint and POINT are both two 32-bit integers in x, y order.
  static_assert(sizeof(TPoint) == sizeof(POINT), "point layout");
  ::Polyline(s.dc(), reinterpret_cast<const POINT*>(pts), count);
  Touched(LineBounds(pts, count, penWidth_));
}

// The whole drawing area, not the DC's clip box: a window partly covered by
// another would otherwise report a smaller area to the engine.
TRect GdiCanvas::ClipRect() const { return src_.Area(); }

TSize GdiCanvas::TextExtent(const char* text) {
  Scope s(*this, Scope::kReads);
  SIZE sz{0, 0};
  if (text && s.dc()) {
    Use(kFont);
    GetTextExtentPoint32A(s.dc(), text, static_cast<int>(strlen(text)), &sz);
  }
  return TSize{sz.cx, sz.cy};
}

void GdiCanvas::TextOut(int32_t x, int32_t y, const char* text) {
  if (!text) return;
  Scope s(*this);
  if (!s.dc()) return;
  Use(kFont | kTextColor | kBrush | kBkMode);
  const int n = static_cast<int>(strlen(text));
  ::TextOutA(s.dc(), x, y, text, n);
  SIZE sz{0, 0};
  GetTextExtentPoint32A(s.dc(), text, n, &sz);
  Touched(TRect{x, y, x + sz.cx + 1, y + sz.cy + 1});
}

// --- DibCanvas ---------------------------------------------------------------

DibCanvas::DibCanvas(DibSurface& surface) : GdiCanvas(surface), surface_(surface) {}

bool DibCanvas::Raster(const TPoint* pts, int32_t count) {
  if (penStyle_ != kPenSolid || penWidth_ > 1 || (rop_ != kRopCopyPen && rop_ != kRopXorPen) ||
      !RasterHandles(pts, count))
    return false;
  Scope s(*this, Scope::kOwn);
  if (!s.dc()) return true;
  if (gdiPending_) {
    GdiFlush();  // GDI's drawing reaches the pixels before ours
    gdiPending_ = false;
  }
  Touched(RasterPolyline(surface_.Pixels(), pts, count, PixelOf(penColor_), rop_ == kRopXorPen));
  return true;
}

void DibCanvas::LineTo(int32_t x, int32_t y) {
  Scope s(*this, Scope::kReads);  // the pen position and state stay ours meanwhile
  const TPoint line[2] = {pos_, {x, y}};
  if (Raster(line, 2))
    pos_ = {x, y};
  else
    GdiCanvas::LineTo(x, y);
}

void DibCanvas::Polyline(const TPoint* pts, int32_t count) {
  if (!pts || count < 2) return;
  Scope s(*this, Scope::kReads);
  if (!Raster(pts, count)) GdiCanvas::Polyline(pts, count);
}

}  // namespace kxw
