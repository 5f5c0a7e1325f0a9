#include "platform/win32/control.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "platform/win32/app.h"
#include "platform/win32/form.h"
#include "platform/win32/messages.h"

namespace kxw {

ShiftState KeyShiftState() {
  ShiftState s = 0;
  if (GetKeyState(VK_SHIFT) < 0) s |= kShift;
  if (GetKeyState(VK_CONTROL) < 0) s |= kCtrl;
  if (GetKeyState(VK_MENU) < 0) s |= kAlt;
  return s;
}

ShiftState MouseShiftState(WPARAM mk) {
  ShiftState s = 0;
  if (mk & MK_SHIFT) s |= kShift;
  if (mk & MK_CONTROL) s |= kCtrl;
  if (GetKeyState(VK_MENU) < 0) s |= kAlt;
  if (mk & MK_LBUTTON) s |= kLeftButton;
  if (mk & MK_RBUTTON) s |= kRightButton;
  if (mk & MK_MBUTTON) s |= kMiddleButton;
  return s;
}

Control::Control() : color_(GetSysColor(COLOR_BTNFACE)) {}

Control::~Control() {
  DestroyHandle();
  for (Control* c : children_) c->parent_ = nullptr;
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
}

Form* Control::OwnerForm() const {
  const Control* c = this;
  while (c->parent_) c = c->parent_;
  return dynamic_cast<Form*>(const_cast<Control*>(c));
}

void Control::DestroyHandle() {
  if (wnd_ && IsWindow(wnd_)) DestroyWindow(wnd_);
  Detach();
}

void Control::Detach() {
  if (!wnd_) return;
  if (toolAdded_) UpdateTool(false);
  SetWindowLongPtrA(wnd_, GWLP_USERDATA, 0);
  wnd_ = nullptr;
}

bool Control::CreateHandle(Control* parent, const CreateParams& p, const Bounds& b) {
  if (wnd_) return false;
  InitCommonControlsOnce();
  parent_ = parent;
  thread_ = GetCurrentThreadId();
  if (parent_) {
    parent_->children_.push_back(this);
    font_ = parent_->font_;
    color_.store(parent_->Color());
  }
  hfont_ = CreateFontFor(font_);
  DWORD style = p.style;
  if (parent_) style |= WS_CHILD | WS_CLIPSIBLINGS;
  if (visible_) style |= WS_VISIBLE;
  if (!enabled_) style |= WS_DISABLED;
  const char* cls = p.className;
  if (!cls) cls = RegisterLayerClass("KxControl", &Control::Proc, CS_DBLCLKS);
  std::string caption = Caption();
  HWND w = CreateWindowExA(p.exStyle, cls, caption.c_str(), style, b.left, b.top, b.width, b.height,
                           parent_ ? parent_->wnd_ : nullptr, nullptr, ModuleHandle(),
                           p.className ? nullptr : this);
  if (!w) return false;
  if (p.className) {
    // A system control: ours goes in front of the class procedure.
    wnd_ = w;
    SetWindowLongPtrA(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    baseProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Control::Proc)));
  }
  // Later controls lie over earlier ones, as in a form description.
  if (parent_) SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  FontChanged();
  UpdateCachedBounds();
  TakeAnchorDistances();
  return true;
}

LRESULT CALLBACK Control::Proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
    auto* self = static_cast<Control*>(cs->lpCreateParams);
    if (self) {
      self->wnd_ = wnd;
      SetWindowLongPtrA(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
  }
  // Our procedure runs only for our windows, so the user data is ours.
  auto* self = reinterpret_cast<Control*>(GetWindowLongPtrA(wnd, GWLP_USERDATA));
  if (!self || self->wnd_ != wnd) return DefWindowProcA(wnd, msg, wp, lp);
  return self->Dispatch(msg, wp, lp);
}

LRESULT Control::DefaultProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (baseProc_) return CallWindowProcA(baseProc_, wnd_, msg, wp, lp);
  return DefWindowProcA(wnd_, msg, wp, lp);
}

LRESULT Control::Dispatch(UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT r = 0;
  switch (msg) {
    case WM_NCDESTROY: {
      HWND w = wnd_;
      WNDPROC base = baseProc_;
      Detach();
      return base ? CallWindowProcA(base, w, msg, wp, lp) : DefWindowProcA(w, msg, wp, lp);
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      // Key preview: the form sees the key before the focused control.
      Form* f = OwnerForm();
      if (f && f != this) f->PreviewKeyDown(static_cast<int>(wp), KeyShiftState());
      break;
    }
    case WM_MOUSEWHEEL: {
      // The wheel belongs to the form's handlers; not passing it on keeps the
      // default procedure from handing it to the parent a second time.
      Form* f = OwnerForm();
      if (f && f != this) {
        f->HandleWheel(wp, lp);
        return 0;
      }
      break;
    }
    case WM_SETCURSOR:
      if (cursor_ && reinterpret_cast<HWND>(wp) == wnd_ && LOWORD(lp) == HTCLIENT) {
        ::SetCursor(cursor_);
        return TRUE;
      }
      break;
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
    case WM_DRAWITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (Reflect(msg, wp, lp, r)) return r;
      break;
    case WM_WINDOWPOSCHANGED: {
      // A minimised form reports its restored geometry, and its children stay
      // laid out for that until it is restored.
      if (!parent_ && IsIconic(wnd_)) {
        UpdateCachedBounds();
        break;
      }
      int32_t oldW = ClientWidth(), oldH = ClientHeight();
      UpdateCachedBounds();
      if (oldW != ClientWidth() || oldH != ClientHeight()) {
        LayoutChildren();
        Resized();
      }
      break;
    }
    case WM_KX_CONTROL_SYNC:
      ApplySync(static_cast<unsigned>(wp));
      return 0;
    default:
      break;
  }
  if (showHint_ && msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) {
    Form* f = OwnerForm();
    if (f && f->ToolTip()) {
      MSG m{wnd_, msg, wp, lp, 0, {0, 0}};
      SendMessageA(f->ToolTip(), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
    }
  }
  HWND self = wnd_;
  if (HandleMessage(msg, wp, lp, r)) return r;
  if (!wnd_) return DefWindowProcA(self, msg, wp, lp);  // destroyed by its handler
  if (!baseProc_ && msg == WM_ERASEBKGND) {
    RECT rc;
    GetClientRect(wnd_, &rc);
    FillRect(reinterpret_cast<HDC>(wp), &rc, BackgroundBrush());
    return 1;
  }
  return DefaultProc(msg, wp, lp);
}

bool Control::Reflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT& r) {
  HWND from = nullptr;
  switch (msg) {
    case WM_NOTIFY:
      from = reinterpret_cast<NMHDR*>(lp)->hwndFrom;
      break;
    case WM_DRAWITEM:
      // Child windows here carry control id 0, so the item type tells a
      // menu's item from a control.
      if (reinterpret_cast<DRAWITEMSTRUCT*>(lp)->CtlType == ODT_MENU) return false;
      from = reinterpret_cast<DRAWITEMSTRUCT*>(lp)->hwndItem;
      break;
    default:
      from = reinterpret_cast<HWND>(lp);
      break;
  }
  for (Control* child : children_)
    if (child->wnd_ == from && from) return child->HandleNotify(msg, wp, lp, r);
  return false;
}

bool Control::HandleMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

bool Control::HandleNotify(UINT msg, WPARAM wp, LPARAM, LRESULT& r) {
  switch (msg) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX: {
      HDC dc = reinterpret_cast<HDC>(wp);
      SetTextColor(dc, ToColorRef(font_.color));
      SetBkColor(dc, ToColorRef(Color()));
      r = reinterpret_cast<LRESULT>(BackgroundBrush());
      return true;
    }
    default:
      return false;
  }
}

HBRUSH Control::BackgroundBrush() {
  if (!brush_) brush_.Reset(CreateSolidBrush(ToColorRef(Color())));
  return brush_.Get();
}

namespace {

// A minimised top-level window's place is the one it is restored to: its
// normal placement, kept in work-area coordinates, shifted here to the
// screen's (they differ when a task bar lies at the top or left).
POINT WorkAreaOrigin(HWND w) {
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  if (!GetMonitorInfoA(MonitorFromWindow(w, MONITOR_DEFAULTTOPRIMARY), &mi)) return POINT{0, 0};
  return POINT{mi.rcWork.left - mi.rcMonitor.left, mi.rcWork.top - mi.rcMonitor.top};
}

bool RestoredRect(HWND w, RECT& r) {
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  if (!GetWindowPlacement(w, &wp)) return false;
  const POINT o = WorkAreaOrigin(w);
  r = wp.rcNormalPosition;
  OffsetRect(&r, o.x, o.y);
  return true;
}

bool SetRestoredRect(HWND w, const RECT& screen) {
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  if (!GetWindowPlacement(w, &wp)) return false;
  const POINT o = WorkAreaOrigin(w);
  wp.rcNormalPosition = screen;
  OffsetRect(&wp.rcNormalPosition, -o.x, -o.y);
  wp.flags = 0;
  wp.showCmd = SW_SHOWMINNOACTIVE;   // stays minimised
  if (!IsWindowVisible(w)) wp.showCmd = SW_HIDE;
  return SetWindowPlacement(w, &wp) != FALSE;
}

}  // namespace

void Control::UpdateCachedBounds() {
  if (!wnd_) return;
  RECT r;
  const bool restored = parent_ == nullptr && IsIconic(wnd_) && RestoredRect(wnd_, r);
  if (!restored) GetWindowRect(wnd_, &r);
  if (parent_ && parent_->wnd_) MapWindowPoints(HWND_DESKTOP, parent_->wnd_, reinterpret_cast<POINT*>(&r), 2);
  left_ = r.left;
  top_ = r.top;
  width_ = r.right - r.left;
  height_ = r.bottom - r.top;
  // A minimised form keeps the client size its children are laid out for,
  // so that its restore lays them out again only when the size changed.
  if (restored) return;
  RECT c;
  GetClientRect(wnd_, &c);
  clientW_ = c.right;
  clientH_ = c.bottom;
}

void Control::TakeAnchorDistances() {
  if (!parent_) return;
  distRight_ = parent_->ClientWidth() - (Left() + Width());
  distBottom_ = parent_->ClientHeight() - (Top() + Height());
}

void Control::SetAnchors(uint8_t a) {
  anchors_ = a;
  TakeAnchorDistances();
}

// Children anchored right or bottom follow this control's new client size.
void Control::LayoutChildren() {
  if (children_.empty()) return;
  int32_t cw = ClientWidth(), ch = ClientHeight();
  for (Control* c : children_) {
    uint8_t a = c->anchors_;
    if (!(a & (kAnchorRight | kAnchorBottom)) || !c->wnd_) continue;
    Bounds b = c->GetBounds();
    if (a & kAnchorRight) {
      if (a & kAnchorLeft) b.width = std::max(c->minW_, cw - b.left - c->distRight_);
      else b.left = cw - b.width - c->distRight_;
    }
    if (a & kAnchorBottom) {
      if (a & kAnchorTop) b.height = std::max(c->minH_, ch - b.top - c->distBottom_);
      else b.top = ch - b.height - c->distBottom_;
    }
    SetWindowPos(c->wnd_, nullptr, b.left, b.top, b.width, b.height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void Control::SetBounds(const Bounds& b) {
  wantLeft_ = b.left;
  wantTop_ = b.top;
  wantWidth_ = std::max(minW_, b.width);
  wantHeight_ = std::max(minH_, b.height);
  if (!wnd_) {
    left_ = b.left;
    top_ = b.top;
    width_ = wantWidth_.load();
    height_ = wantHeight_.load();
    return;
  }
  RequestSync(kSyncBounds);
}

void Control::SetVisible(bool on) {
  if (visible_.exchange(on) == on) return;
  RequestSync(kSyncVisible);
}

void Control::SetEnabled(bool on) {
  if (enabled_.exchange(on) == on) return;
  RequestSync(kSyncEnabled);
}

std::string Control::Caption() const {
  Guard g(textLock_);
  return caption_;
}

void Control::SetCaption(const std::string& text) {
  {
    Guard g(textLock_);
    if (caption_ == text) return;
    caption_ = text;
  }
  RequestSync(kSyncCaption);
}

bool Control::CanFocus() const {
  if (!wnd_ || !IsWindowVisible(wnd_)) return false;
  for (HWND w = wnd_; w; w = GetParent(w))
    if (!IsWindowEnabled(w)) return false;
  return true;
}

bool Control::SetFocus() {
  if (!OnOwnThread()) {
    RequestSync(kSyncFocus);
    return true;
  }
  if (!CanFocus()) return false;
  ::SetFocus(wnd_);
  return true;
}

bool Control::Focused() const { return wnd_ && GetFocus() == wnd_; }

void Control::RequestSync(unsigned bits) {
  if (!wnd_) return;
  if (OnOwnThread()) ApplySync(bits);
  else PostMessageA(wnd_, WM_KX_CONTROL_SYNC, bits, 0);
}

void Control::ApplySync(unsigned bits) {
  if (!wnd_) return;
  if (bits & kSyncBounds) {
    const RECT want{wantLeft_.load(), wantTop_.load(), wantLeft_.load() + wantWidth_.load(),
                    wantTop_.load() + wantHeight_.load()};
    // Moving a minimised window would move its icon and leave the place it
    // is restored to alone.
    if (!(parent_ == nullptr && IsIconic(wnd_) && SetRestoredRect(wnd_, want)))
      SetWindowPos(wnd_, nullptr, want.left, want.top, want.right - want.left, want.bottom - want.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateCachedBounds();
    TakeAnchorDistances();
  }
  if (bits & kSyncVisible) ShowWindow(wnd_, Visible() ? SW_SHOWNA : SW_HIDE);
  if (bits & kSyncEnabled) EnableWindow(wnd_, Enabled());
  if (bits & kSyncCaption) {
    std::string c = Caption();
    SetWindowTextA(wnd_, c.c_str());
    Invalidate();
  }
  if (bits & kSyncFocus) SetFocus();
}

void Control::SetFont(const FontDesc& d) {
  font_ = d;
  hfont_ = CreateFontFor(font_);
  FontChanged();
}

void Control::SetFontColor(TColor c) {
  font_.color = c;
  Invalidate();
}

void Control::FontChanged() {
  if (wnd_ && baseProc_) SendMessageA(wnd_, WM_SETFONT, reinterpret_cast<WPARAM>(hfont_.Get()), TRUE);
  Invalidate();
}

void Control::SetColor(TColor c) {
  if (color_.exchange(c) == c) return;
  brush_.Reset();
  Invalidate();
}

void Control::Invalidate() {
  if (wnd_) InvalidateRect(wnd_, nullptr, TRUE);
}

void Control::Repaint() {
  if (!wnd_) return;
  InvalidateRect(wnd_, nullptr, TRUE);
  UpdateWindow(wnd_);
}

void Control::BringToFront() {
  if (wnd_) SetWindowPos(wnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Control::SetCursorHandle(HCURSOR c) {
  cursor_ = c;
  if (!wnd_ || !OnOwnThread()) return;
  // The system asks a window for its cursor (WM_SETCURSOR) only when the
  // pointer moves over it, and asks none while a window holds the capture,
  // as the trace area does through a drag. So the change is put up here, by
  // asking as the system would; the capture's pointer counts as over the
  // client area, as the capture's mouse messages do.
  POINT p;
  if (!GetCursorPos(&p)) return;
  const bool captured = GetCapture() == wnd_;
  if (!captured && WindowFromPoint(p) != wnd_) return;
  const LRESULT hit = captured ? HTCLIENT : SendMessageA(wnd_, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
  SendMessageA(wnd_, WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd_), MAKELPARAM(hit, WM_MOUSEMOVE));
}

void Control::SetHint(const std::string& text) {
  hint_ = text;
  if (toolAdded_) UpdateTool(true);
}

void Control::SetShowHint(bool on) {
  showHint_ = on;
  UpdateTool(on && !hint_.empty());
}

// Registers or removes this control as a tool of the form's tooltip. The
// mouse messages reach the tooltip by relaying in Dispatch, not by the
// tooltip subclassing our window.
void Control::UpdateTool(bool add) {
  Form* f = OwnerForm();
  HWND tip = f ? (add ? f->EnsureToolTip() : f->ToolTip()) : nullptr;
  if (!tip || !wnd_) return;
  TTTOOLINFOA ti{};
  ti.cbSize = TTTOOLINFOA_V2_SIZE;  // accepted by every comctl32 version
  ti.uFlags = TTF_IDISHWND;
  ti.hwnd = GetParent(wnd_) ? GetParent(wnd_) : wnd_;
  ti.uId = reinterpret_cast<UINT_PTR>(wnd_);
  ti.lpszText = const_cast<char*>(hint_.c_str());
  if (toolAdded_) SendMessageA(tip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
  toolAdded_ = false;
  if (add) toolAdded_ = SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)) != FALSE;
}

}  // namespace kxw
