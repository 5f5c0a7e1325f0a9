// The top-level window.
//
// Contents:
//   CloseAction   what a close request does
//   Form          top-level window: caption, border icons, size limits, key
//                 preview, mouse wheel, stay-on-top, minimise, placement,
//                 show/close/destroy/resize events, the hint tooltip
#pragma once

#include "platform/win32/win.h"

#include <string>

#include "platform/win32/control.h"

namespace kxw {

enum class CloseAction { None, Hide, Minimize, Free };

struct FormParams {
  std::string caption;
  int32_t left = CW_USEDEFAULT;  // outer position on the screen
  int32_t top = CW_USEDEFAULT;
  int32_t clientWidth = 400;
  int32_t clientHeight = 300;
  bool minimizeBox = true;
  bool maximizeBox = true;
  bool sizeable = true;
  HICON icon = nullptr;
};

// Created hidden. Width/Height/Left/Top are the outer size and place on the
// screen. Children are created with the form as parent; their anchors are
// applied when the client area changes size.
//
// Ending: a class that holds a Form and its controls calls DestroyHandle()
// in its own destructor (or earlier), so that OnDestroy runs while its
// members still exist. A window still there when ~Form runs is destroyed
// without running any handler.
class Form : public Control {
 public:
  Form() = default;
  ~Form() override;

  bool Create(const FormParams& p);

  // --- Placement ----------------------------------------------------------
  void SetClientSize(int32_t w, int32_t h);
  // Outer size limits, also for the user's sizing; 0 means no limit.
  void SetSizeLimits(int32_t minW, int32_t minH, int32_t maxW, int32_t maxH);
  void SetBounds(const Bounds& b) override;

  // --- Window state -------------------------------------------------------
  // Shows (and activates) or hides the window.
  void ShowForm();
  void HideForm() { Hide(); }
  void Minimize();
  bool Minimized() const { return Created() && IsIconic(Handle()); }
  bool StayOnTop() const;
  void SetStayOnTop(bool on);
  // Asks the window to close as the close box does (runs OnClose).
  void Close();

  // --- Events (window thread) ---------------------------------------------
  // void()                       client size changed, after the children moved
  Event<> OnResize;
  // void()                       the window is being shown
  Event<> OnShow;
  // void(CloseAction& action)    close box, system menu or Close(); action
  //                              starts as Hide
  Event<CloseAction&> OnClose;
  // void()                       WM_DESTROY: the window is going
  Event<> OnDestroy;
  // void(int virtualKey, ShiftState shift)  every key down, the focused
  //                              control's included, before it gets it
  Event<int, ShiftState> OnKeyDown;
  // void(ShiftState shift, POINT screenPos, bool& handled)  one call per
  //                              120 units of rotation
  Event<ShiftState, POINT, bool&> OnMouseWheelDown;
  Event<ShiftState, POINT, bool&> OnMouseWheelUp;
  // void(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result, bool& handled)
  //                              every message of the form before the form's
  //                              own handling (private messages, rendezvous);
  //                              set handled to answer it with result
  Event<UINT, WPARAM, LPARAM, LRESULT&, bool&> OnMessage;

  // --- For the controls ---------------------------------------------------
  void PreviewKeyDown(int vk, ShiftState shift) { OnKeyDown(vk, shift); }
  // Splits a WM_MOUSEWHEEL into per-notch events; true when handled.
  bool HandleWheel(WPARAM wp, LPARAM lp);
  HWND ToolTip() const { return tip_; }
  HWND EnsureToolTip();
  void DestroyToolTip();

 protected:
  bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  void ApplySync(unsigned bits) override;
  void Resized() override { OnResize(); }

 private:
  void ClampToLimits(int32_t& w, int32_t& h) const;

  int32_t minW_ = 0, minH_ = 0, maxW_ = 0, maxH_ = 0;
  int wheelRest_ = 0;
  HWND tip_ = nullptr;
};

}  // namespace kxw
