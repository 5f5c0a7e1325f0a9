/*
 * Turns window messages into the form's events and keeps size limits, visibility and the tooltip
 * in step with the window. HandleMessage is the hub: it offers a message to OnMessage first and
 * handles it itself only if that did not answer. Close takes the same path by sending WM_CLOSE.
 * Size limits act in two places: SetBounds clamps sizes set by code, and WM_GETMINMAXINFO limits
 * the user's dragging.
 */
#include "platform/win32/form.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "platform/win32/app.h"
#include "platform/win32/modal.h"

namespace kxw {

Form::~Form() {
  // The owner's part of the object is gone by now: its handlers must not run.
  OnResize.Clear();
  OnShow.Clear();
  OnClose.Clear();
  OnDestroy.Clear();
  OnKeyDown.Clear();
  OnMouseWheelDown.Clear();
  OnMouseWheelUp.Clear();
  OnMessage.Clear();
  DestroyToolTip();
  // The window goes last, so a WM_DESTROY arriving here finds OnDestroy already empty.
  DestroyHandle();
}

bool Form::Create(const FormParams& p) {
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  if (p.sizeable) style |= WS_THICKFRAME;
  if (p.minimizeBox) style |= WS_MINIMIZEBOX;
  if (p.maximizeBox) style |= WS_MAXIMIZEBOX;
  RECT r{0, 0, p.clientWidth, p.clientHeight};
  // The rectangle grows outwards from the client area, so left and top turn negative and the outer
  // size is the difference of the edges.
  AdjustWindowRectEx(&r, style, FALSE, 0);
  SetVisible(false);
  SetCaption(p.caption);
  if (!CreateHandle(nullptr, {nullptr, style, 0}, {p.left, p.top, r.right - r.left, r.bottom - r.top}))
    return false;
  if (p.icon) {
    SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(p.icon));
    SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(p.icon));
  }
  return true;
}

void Form::SetClientSize(int32_t w, int32_t h) {
  if (!Created()) return;
  RECT r{0, 0, w, h};
  AdjustWindowRectEx(&r, GetWindowLongA(Handle(), GWL_STYLE), FALSE, GetWindowLongA(Handle(), GWL_EXSTYLE));
  SetBounds({Left(), Top(), r.right - r.left, r.bottom - r.top});
}

void Form::SetSizeLimits(int32_t minW, int32_t minH, int32_t maxW, int32_t maxH) {
  minW_ = minW;
  minH_ = minH;
  maxW_ = maxW;
  maxH_ = maxH;
  // New limits also apply to the present size, but SetBounds runs only when clamping changes it.
  int32_t w = Width(), h = Height();
  ClampToLimits(w, h);
  if (w != Width() || h != Height()) SetBounds({Left(), Top(), w, h});
}

void Form::ClampToLimits(int32_t& w, int32_t& h) const {
  // The maximum comes after the minimum and so wins a conflict: minimum 300 with maximum 200 gives
  // 200.
  if (minW_ > 0) w = std::max(w, minW_);
  if (minH_ > 0) h = std::max(h, minH_);
  if (maxW_ > 0) w = std::min(w, maxW_);
  if (maxH_ > 0) h = std::min(h, maxH_);
}

void Form::SetBounds(const Bounds& b) {
  Bounds c = b;
  ClampToLimits(c.width, c.height);
  Control::SetBounds(c);
}

void Form::ShowForm() {
  SetVisible(true);
  if (Created() && OnOwnThread()) {
    // SW_SHOW would leave a minimised window minimised, hence SW_RESTORE for that case.
    ShowWindow(Handle(), IsIconic(Handle()) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(Handle());
  }
}

void Form::ApplySync(unsigned bits) {
  // A form shown by the cached flag is shown the way ShowForm does it.
  if ((bits & kSyncVisible) && Created()) {
    ShowWindow(Handle(), Visible() ? SW_SHOW : SW_HIDE);
    // The bit is removed so that the base class does not apply visibility a second time.
    bits &= ~kSyncVisible;
  }
  Control::ApplySync(bits);
}

void Form::Minimize() {
  if (Created()) ShowWindow(Handle(), SW_MINIMIZE);
}

bool Form::StayOnTop() const { return IsStayOnTop(Handle()); }

void Form::SetStayOnTop(bool on) { kxw::SetStayOnTop(Handle(), on); }

void Form::Close() {
  // SendMessage waits, so OnClose and the chosen action are finished when this returns.
  if (Created()) SendMessageA(Handle(), WM_CLOSE, 0, 0);
}

// The tooltip has no owner: under Wine a topmost window owned by the form
// keeps the form itself from becoming topmost (the form is put just below
// its owned popups, and below a topmost one it stays not topmost). So the
// form destroys it itself.
HWND Form::EnsureToolTip() {
  if (tip_ || !Created()) return tip_;
  tip_ = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TOOLTIPS_CLASSA, nullptr,
                         WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, nullptr, nullptr, ModuleHandle(), nullptr);
  return tip_;
}

void Form::DestroyToolTip() {
  // The handle may be stale if the tooltip window has already gone, so it is tested first.
  if (tip_ && IsWindow(tip_)) DestroyWindow(tip_);
  tip_ = nullptr;
}

bool Form::HandleWheel(WPARAM wp, LPARAM lp) {
  // Rotation adds up across messages, so fine-grained wheels work. Three messages of +50 make 150:
  // one OnMouseWheelUp call, and 30 stays for the next message. A single -240 makes two
  // OnMouseWheelDown calls.
  wheelRest_ += GET_WHEEL_DELTA_WPARAM(wp);
  ShiftState shift = MouseShiftState(GET_KEYSTATE_WPARAM(wp));
  POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  bool any = false;
  while (wheelRest_ >= WHEEL_DELTA || wheelRest_ <= -WHEEL_DELTA) {
    bool down = wheelRest_ < 0;
    wheelRest_ += down ? WHEEL_DELTA : -WHEEL_DELTA;
    bool handled = false;
    (down ? OnMouseWheelDown : OnMouseWheelUp)(shift, pt, handled);
    any = any || handled;
  }
  return any;
}

bool Form::HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& r) {
  bool handled = false;
  if (OnMessage(msg, wp, lp, r, handled) && handled) return true;
  switch (msg) {
    case WM_GETMINMAXINFO: {
      auto* mm = reinterpret_cast<MINMAXINFO*>(lp);
      // Limits of 0 leave the values the system put in the structure.
      if (minW_ > 0) mm->ptMinTrackSize.x = minW_;
      if (minH_ > 0) mm->ptMinTrackSize.y = minH_;
      if (maxW_ > 0) mm->ptMaxTrackSize.x = maxW_;
      if (maxH_ > 0) mm->ptMaxTrackSize.y = maxH_;
      r = 0;
      return true;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      OnKeyDown(static_cast<int>(wp), KeyShiftState());
      // Returning false lets the key go on to its normal processing after the event.
      return false;
    case WM_MOUSEWHEEL:
      HandleWheel(wp, lp);
      r = 0;
      return true;
    case WM_SHOWWINDOW:
      if (wp) OnShow();
      return false;
    case WM_CLOSE: {
      // Hide also applies when no handler is attached. The message counts as handled whatever the
      // action, because the default processing of WM_CLOSE would destroy the window.
      CloseAction a = CloseAction::Hide;
      OnClose(a);
      switch (a) {
        case CloseAction::None: break;
        case CloseAction::Hide: Hide(); break;
        case CloseAction::Minimize: Minimize(); break;
        case CloseAction::Free: DestroyHandle(); break;
      }
      r = 0;
      return true;
    }
    case WM_DESTROY:
      OnDestroy();
      // Having no owner, the tooltip would outlive the form's window if it were not destroyed
      // here.
      DestroyToolTip();
      return false;
    default:
      return false;
  }
}

}  // namespace kxw
