#include "platform/win32/label.h"

#include <algorithm>

#include "platform/win32/paintbox.h"

namespace kxw {

bool Label::Create(Control& parent, const Bounds& b, const std::string& caption) {
  Control::SetCaption(caption);
  return CreateHandle(&parent, {nullptr, 0, 0}, b);
}

void Label::SetBackdrop(Image* img) {
  backdrop_ = img;
  if (img) img->AddOverlay(this);
}

void Label::SetFont(const char* name, int32_t sizePt, uint8_t style) {
  {
    Guard g(fontLock_);
    pendingFont_ = Font();
    pendingFont_.name = name ? name : "";
    pendingFont_.height = HeightFromPoints(sizePt);
    pendingFont_.style = style;
  }
  RequestSync(kSyncFont);
}

void Label::ApplySync(unsigned bits) {
  if (bits & kSyncFont) {
    FontDesc d;
    {
      Guard g(fontLock_);
      d = pendingFont_;
    }
    d.color = Font().color;
    Control::SetFont(d);
  }
  // The caption lives in the object; the window text is not needed.
  if (bits & kSyncCaption) {
    Fit();
    Invalidate();
    bits &= ~kSyncCaption;
  }
  Control::ApplySync(bits);
}

void Label::FontChanged() {
  fittedFrom_ = nullptr;   // a new font handle may reuse the old one's value
  Fit();
  Control::FontChanged();
}

void Label::FitTo(const std::string& widest) {
  fits_ = true;
  widest_ = widest;
  Fit();
}

namespace {

// The room a line of text takes: its extent, and the part of an italic last
// glyph that leans out past it.
SIZE TextRoom(HDC dc, const std::string& text) {
  SIZE sz{0, 0};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &sz);
  ABC abc{};
  const UINT last = text.empty() ? 0 : static_cast<unsigned char>(text.back());
  if (last && GetCharABCWidthsA(dc, last, last, &abc) && abc.abcC < 0) sz.cx -= abc.abcC;
  return sz;
}

}  // namespace

void Label::Fit() {
  if (!fits_ || !Created()) return;
  WindowDC dc(Handle());
  if (!dc.dc()) return;
  SelectScope sel(dc.dc(), FontHandle());
  const SIZE a = TextRoom(dc.dc(), widest_);
  const SIZE b = TextRoom(dc.dc(), Caption());
  const int32_t w = std::max(a.cx, b.cx), h = std::max(a.cy, b.cy);
  if (w != Width() || h != Height()) SetBounds({Left(), Top(), w, h});
}

HFONT Label::TextFont() {
  const HFONT own = FontHandle();
  const std::string text = Caption();
  RECT rc;
  GetClientRect(Handle(), &rc);
  if (own == fittedFrom_ && text == fittedText_ && rc.right == fittedWidth_) return fitted_ ? fitted_.Get() : own;
  fittedFrom_ = own;
  fittedText_ = text;
  fittedWidth_ = rc.right;
  fitted_.Reset();
  HDC dc = GetDC(Handle());
  if (!dc) return own;
  SIZE sz{0, 0};
  TEXTMETRICA tm{};
  {
    SelectScope sel(dc, own);
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &sz);
    GetTextMetricsA(dc, &tm);
  }
  ReleaseDC(Handle(), dc);
  LOGFONTA lf{};
  if (sz.cx > rc.right && rc.right > 0 && GetObjectA(own, sizeof lf, &lf)) {
    // The average width scaled down by the overflow, rounded down so the
    // caption ends inside the label.
    lf.lfWidth = std::max<LONG>(1, tm.tmAveCharWidth * rc.right / sz.cx);
    fitted_.Reset(CreateFontIndirectA(&lf));
  }
  return fitted_ ? fitted_.Get() : own;
}

void Label::Paint(HDC dc) {
  RECT rc;
  GetClientRect(Handle(), &rc);
  if (!transparent_) {
    FillRect(dc, &rc, BackgroundBrush());
  } else if (backdrop_ && backdrop_->Created()) {
    // Our place in the backdrop's coordinates.
    POINT at{0, 0};
    MapWindowPoints(Handle(), backdrop_->Handle(), &at, 1);
    RECT src{at.x, at.y, at.x + rc.right, at.y + rc.bottom};
    backdrop_->CopyTo(dc, 0, 0, src);
  } else if (Parent()) {
    OwnedBrush b(CreateSolidBrush(ToColorRef(Parent()->Color())));
    FillRect(dc, &rc, b.Get());
  }
  std::string text = Caption();
  SelectScope font(dc, TextFont());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ToColorRef(Enabled() ? Font().color : GetSysColor(COLOR_GRAYTEXT)));
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rc, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}

bool Label::HandleMessage(UINT msg, WPARAM, LPARAM, LRESULT& r) {
  switch (msg) {
    case WM_ERASEBKGND:
      r = 1;
      return true;
    case WM_PAINT: {
      PaintScope ps(Handle());
      Paint(ps.dc());
      r = 0;
      return true;
    }
    case WM_LBUTTONDBLCLK:
      OnDblClick();
      r = 0;
      return true;
    default:
      return false;
  }
}

}  // namespace kxw
