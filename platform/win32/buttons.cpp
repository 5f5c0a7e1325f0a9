#include "platform/win32/buttons.h"

#include <windowsx.h>

#include "platform/win32/imagelist.h"

namespace kxw {

// --- BitButton ---------------------------------------------------------------

bool BitButton::Create(Control& parent, const Bounds& b, const std::string& caption) {
  Control::SetCaption(caption);
  return CreateHandle(&parent, {"BUTTON", BS_OWNERDRAW | WS_TABSTOP, 0}, b);
}

void BitButton::SetGlyph(const ImageList* list, int index) {
  images_ = list;
  glyph_ = index;
  Invalidate();
}

bool BitButton::HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& r) {
  // An owner-drawn button turns a quick second press into a double click
  // with no click; each press is to count as a click, as for a plain button.
  if (msg == WM_LBUTTONDBLCLK) {
    r = DefaultProc(WM_LBUTTONDOWN, wp, lp);
    return true;
  }
  return false;
}

bool BitButton::HandleNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& r) {
  if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
    OnClick();
    r = 0;
    return true;
  }
  if (msg == WM_DRAWITEM) {
    Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
    r = TRUE;
    return true;
  }
  return Control::HandleNotify(msg, wp, lp, r);
}

void BitButton::Draw(const DRAWITEMSTRUCT& d) {
  HDC dc = d.hDC;
  RECT rc = d.rcItem;
  bool pushed = (d.itemState & ODS_SELECTED) != 0;
  bool disabled = (d.itemState & ODS_DISABLED) != 0;
  FillRect(dc, &rc, BackgroundBrush());
  DrawFrameControl(dc, &rc, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));

  std::string text = Caption();
  SelectScope font(dc, FontHandle());
  SIZE ts{0, 0};
  if (!text.empty()) GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &ts);
  bool glyph = images_ && glyph_ >= 0;
  int gw = glyph ? ImageList::kSize : 0;
  int gap = glyph && !text.empty() ? 4 : 0;
  int total = gw + gap + ts.cx;
  int shift = pushed ? 1 : 0;
  int x = (rc.left + rc.right - total) / 2 + shift;
  int cy = (rc.top + rc.bottom) / 2 + shift;
  if (glyph) images_->Draw(dc, glyph_, x, cy - ImageList::kSize / 2, !disabled);
  if (!text.empty()) {
    SetBkMode(dc, TRANSPARENT);
    int tx = x + gw + gap, ty = cy - ts.cy / 2;
    if (disabled) {
      SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
      TextOutA(dc, tx + 1, ty + 1, text.c_str(), static_cast<int>(text.size()));
      SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    } else {
      SetTextColor(dc, ToColorRef(Font().color));
    }
    TextOutA(dc, tx, ty, text.c_str(), static_cast<int>(text.size()));
  }
  if (d.itemState & ODS_FOCUS) {
    RECT f = rc;
    InflateRect(&f, -4, -4);
    DrawFocusRect(dc, &f);
  }
}

// --- SpinButton --------------------------------------------------------------

namespace {
constexpr UINT_PTR kRepeatTimer = 1;
}

bool SpinButton::Create(Control& parent, const Bounds& b) {
  return CreateHandle(&parent, {nullptr, 0, 0}, b);
}

SpinButton::Half SpinButton::HalfAt(int y) const { return y < ClientHeight() / 2 ? Half::Up : Half::Down; }

void SpinButton::Fire(Half h) {
  if (h == Half::Up) OnUpClick();
  if (h == Half::Down) OnDownClick();
}

void SpinButton::PaintHalf(HDC dc, const RECT& r, Half h) {
  bool down = pressed_ == h && over_;
  RECT face = r;
  DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0));
  int glyph = h == Half::Up ? upGlyph_ : downGlyph_;
  int cx = (r.left + r.right) / 2 + (down ? 1 : 0);
  int cy = (r.top + r.bottom) / 2 + (down ? 1 : 0);
  bool enabled = Enabled();
  if (images_ && glyph >= 0) {
    images_->Draw(dc, glyph, cx - ImageList::kSize / 2, cy - ImageList::kSize / 2, enabled);
    return;
  }
  COLORREF c = enabled ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT);
  OwnedBrush b(CreateSolidBrush(c));
  OwnedPen p(CreatePen(PS_SOLID, 1, c));
  SelectScope sb(dc, b.Get());
  SelectScope sp(dc, p.Get());
  int dy = h == Half::Up ? -2 : 2;
  POINT tri[3] = {{cx, cy + dy}, {cx - 4, cy - dy}, {cx + 4, cy - dy}};
  Polygon(dc, tri, 3);
}

void SpinButton::Paint(HDC dc) {
  RECT rc;
  GetClientRect(Handle(), &rc);
  RECT up = rc, down = rc;
  up.bottom = rc.bottom / 2;
  down.top = up.bottom;
  PaintHalf(dc, up, Half::Up);
  PaintHalf(dc, down, Half::Down);
}

bool SpinButton::HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& r) {
  r = 0;
  switch (msg) {
    case WM_ERASEBKGND:
      r = 1;
      return true;
    case WM_PAINT: {
      PaintScope ps(Handle());
      Paint(ps.dc());
      return true;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      pressed_ = HalfAt(GET_Y_LPARAM(lp));
      over_ = true;
      SetCapture(Handle());
      Invalidate();
      SetTimer(Handle(), kRepeatTimer, delay_, nullptr);
      Fire(pressed_);
      return true;
    case WM_MOUSEMOVE:
      if (pressed_ != Half::None) {
        RECT rc;
        GetClientRect(Handle(), &rc);
        POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        bool over = PtInRect(&rc, pt) && HalfAt(pt.y) == pressed_;
        if (over != over_) {
          over_ = over;
          Invalidate();
        }
      }
      return true;
    case WM_TIMER:
      if (wp != kRepeatTimer) return false;
      if (pressed_ == Half::None) {
        KillTimer(Handle(), kRepeatTimer);
      } else {
        SetTimer(Handle(), kRepeatTimer, interval_, nullptr);
        if (over_) Fire(pressed_);
      }
      return true;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
      if (pressed_ != Half::None) {
        pressed_ = Half::None;
        KillTimer(Handle(), kRepeatTimer);
        if (GetCapture() == Handle()) ReleaseCapture();
        Invalidate();
      }
      return msg != WM_CANCELMODE;
    case WM_ENABLE:
      Invalidate();
      return false;
    default:
      return false;
  }
}

// --- CheckBox ----------------------------------------------------------------

bool CheckBox::Create(Control& parent, const Bounds& b, const std::string& caption) {
  Control::SetCaption(caption);
  if (!CreateHandle(&parent, {"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 0}, b)) return false;
  if (Checked()) SendMessageA(Handle(), BM_SETCHECK, BST_CHECKED, 0);
  return true;
}

void CheckBox::SetChecked(bool on) {
  if (checked_.exchange(on, std::memory_order_acq_rel) == on) return;
  RequestSync(kSyncCheck);
}

void CheckBox::ApplySync(unsigned bits) {
  if (bits & kSyncCheck) {
    if (Handle()) SendMessageA(Handle(), BM_SETCHECK, Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
    OnClick();
  }
  Control::ApplySync(bits);
}

bool CheckBox::HandleNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& r) {
  if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
    checked_.store(SendMessageA(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED, std::memory_order_release);
    OnClick();
    r = 0;
    return true;
  }
  return Control::HandleNotify(msg, wp, lp, r);
}

}  // namespace kxw
