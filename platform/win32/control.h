// The base of every window of the layer: a thin object around one HWND.
//
// Contents:
//   Bounds, anchors         geometry in the parent's client coordinates
//   ShiftState, MouseButton the modifier and button set of key/mouse events
//   Control                 HWND holder with cached state, anchors, font,
//                           colours, hint, cursor and notification dispatch
//
// Threads. A control belongs to the thread that created it (the window's
// thread); its handlers run there. The state the engine reads on a feeding
// thread (bounds, visible, enabled, and the kinds' own values) is cached in
// the object and readable from any thread without a message. Setters called
// from another thread update the cache and post WM_KX_CONTROL_SYNC, so they
// never wait for the window's thread either.
//
// Message flow. System controls (button, edit, up-down) are subclassed at
// creation; our own kinds use one window class. Either way every message
// goes through Control::Dispatch: keys are offered to the form first (key
// preview), the wheel goes to the form, the parent's notifications
// (WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR*, WM_DRAWITEM, WM_H/VSCROLL) are handed
// back to the child that sent them, and then the kind's HandleMessage runs.
// A ProcWrapper installed later sits in front of all this.
#pragma once

#include "platform/win32/win.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ports.h"
#include "platform/win32/events.h"
#include "platform/win32/fonts.h"
#include "platform/win32/gdi.h"
#include "platform/win32/lock.h"

namespace kxw {

class Form;

struct Bounds {
  int32_t left;
  int32_t top;
  int32_t width;
  int32_t height;
};

// Sides that keep their distance to the parent's sides when it is resized.
enum : uint8_t { kAnchorLeft = 1, kAnchorTop = 2, kAnchorRight = 4, kAnchorBottom = 8 };
constexpr uint8_t kAnchorsDefault = kAnchorLeft | kAnchorTop;
constexpr uint8_t kAnchorsAll = kAnchorLeft | kAnchorTop | kAnchorRight | kAnchorBottom;

// Modifiers and buttons held, as key and mouse events report them.
using ShiftState = uint8_t;
enum : uint8_t {
  kShift = 1,
  kAlt = 2,
  kCtrl = 4,
  kLeftButton = 8,
  kRightButton = 16,
  kMiddleButton = 32,
  kDoubleClick = 64,
};
enum class MouseButton { Left, Right, Middle };

// Shift, Ctrl and Alt as the keyboard state has them now.
ShiftState KeyShiftState();
// Buttons and modifiers from a mouse message's MK_* word, Alt added.
ShiftState MouseShiftState(WPARAM mkFlags);

class Control {
 public:
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // --- Construction -------------------------------------------------------
  HWND Handle() const { return wnd_; }
  bool Created() const { return wnd_ != nullptr; }
  Control* Parent() const { return parent_; }
  Form* OwnerForm() const;
  // True on the thread that created the window.
  bool OnOwnThread() const { return GetCurrentThreadId() == thread_; }
  void DestroyHandle();

  // --- Geometry (cached: any thread may read) -----------------------------
  int32_t Left() const { return left_.load(std::memory_order_relaxed); }
  int32_t Top() const { return top_.load(std::memory_order_relaxed); }
  int32_t Width() const { return width_.load(std::memory_order_relaxed); }
  int32_t Height() const { return height_.load(std::memory_order_relaxed); }
  int32_t ClientWidth() const { return clientW_.load(std::memory_order_relaxed); }
  int32_t ClientHeight() const { return clientH_.load(std::memory_order_relaxed); }
  Bounds GetBounds() const { return Bounds{Left(), Top(), Width(), Height()}; }
  // Moves the control; the anchor distances are taken from the new place.
  // Any thread (posted from others; the cache follows when it is applied).
  virtual void SetBounds(const Bounds& b);
  void SetLeft(int32_t v) { SetBounds({v, Top(), Width(), Height()}); }
  void SetTop(int32_t v) { SetBounds({Left(), v, Width(), Height()}); }
  void SetWidth(int32_t v) { SetBounds({Left(), Top(), v, Height()}); }
  void SetHeight(int32_t v) { SetBounds({Left(), Top(), Width(), v}); }
  // Window thread, as the rest of this group.
  void SetAnchors(uint8_t a);
  uint8_t Anchors() const { return anchors_; }
  // The parent's relayout never makes the control smaller than this.
  void SetMinSize(int32_t w, int32_t h) { minW_ = w; minH_ = h; }

  // --- State (cached: any thread may read and write) ----------------------
  // The control's own flags; a visible control inside a hidden parent is
  // still Visible().
  bool Visible() const { return visible_.load(std::memory_order_acquire); }
  void SetVisible(bool on);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return enabled_.load(std::memory_order_acquire); }
  void SetEnabled(bool on);
  // The control, its parents and the form are visible and enabled.
  bool CanFocus() const;
  // Gives the focus only when CanFocus(); from another thread it is posted.
  bool SetFocus();
  bool Focused() const;

  // --- Appearance (window thread) -----------------------------------------
  std::string Caption() const;
  void SetCaption(const std::string& text);  // any thread
  const FontDesc& Font() const { return font_; }
  void SetFont(const FontDesc& d);
  void SetFontColor(TColor c);
  HFONT FontHandle() const { return hfont_.Get(); }
  TColor Color() const { return color_.load(std::memory_order_relaxed); }
  void SetColor(TColor c);
  // Cursor over the client area; null for the class cursor. A change shows
  // at once while the pointer is over the control or the control holds the
  // mouse capture.
  void SetCursorHandle(HCURSOR c);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& text);
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool on);
  void Invalidate();  // any thread
  void Repaint();     // paints now
  void BringToFront();

 protected:
  Control();

  struct CreateParams {
    const char* className;  // null: our own class
    DWORD style;            // WS_CHILD etc. are added as needed
    DWORD exStyle;
  };
  // Creates the window as a child of `parent` (null for a top-level form).
  // The font and colour start as the parent's.
  bool CreateHandle(Control* parent, const CreateParams& p, const Bounds& b);

  // The kind's own handling of a message of its window; true when handled
  // (then `result` is returned). Runs after the shared handling.
  virtual bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
  // A notification the parent received from this control.
  virtual bool HandleNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
  // The font handle changed.
  virtual void FontChanged();
  // The window's size changed (window thread), after the children's relayout.
  virtual void Resized() {}
  // Applies a posted state change; kinds add their own kSync bits.
  virtual void ApplySync(unsigned bits);
  // Asks the own thread to run ApplySync(bits) (or runs it when already there).
  void RequestSync(unsigned bits);
  enum : unsigned { kSyncVisible = 1, kSyncEnabled = 2, kSyncCaption = 4, kSyncFocus = 8,
                    kSyncBounds = 16, kSyncFirstKind = 256 };

  LRESULT DefaultProc(UINT msg, WPARAM wp, LPARAM lp);
  HBRUSH BackgroundBrush();

  std::vector<Control*> children_;

 private:
  static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
  LRESULT Dispatch(UINT msg, WPARAM wp, LPARAM lp);
  bool Reflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
  void UpdateCachedBounds();
  void LayoutChildren();
  void TakeAnchorDistances();
  void UpdateTool(bool add);
  void Detach();

  HWND wnd_ = nullptr;
  WNDPROC baseProc_ = nullptr;  // the system class's procedure, for system controls
  DWORD thread_ = 0;
  Control* parent_ = nullptr;

  std::atomic<int32_t> left_{0}, top_{0}, width_{0}, height_{0}, clientW_{0}, clientH_{0};
  std::atomic<bool> visible_{true}, enabled_{true};
  std::atomic<int32_t> wantLeft_{0}, wantTop_{0}, wantWidth_{0}, wantHeight_{0};
  uint8_t anchors_ = kAnchorsDefault;
  int32_t distRight_ = 0, distBottom_ = 0;  // to the parent's right and bottom sides
  int32_t minW_ = 0, minH_ = 0;

  mutable CriticalSection textLock_;
  std::string caption_;
  FontDesc font_;
  OwnedFont hfont_;
  std::atomic<TColor> color_;
  OwnedBrush brush_;
  HCURSOR cursor_ = nullptr;
  std::string hint_;
  bool showHint_ = false;
  bool toolAdded_ = false;
};

}  // namespace kxw
