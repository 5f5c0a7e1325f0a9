// Replacing a window's procedure with a wrapper around the one it had.
//
// Contents:
//   WndMsg          one message as the wrapper sees it
//   ProcWrapper     installs a callback as a window's procedure; the callback
//                   passes messages on to the saved original
#pragma once

#include "platform/win32/win.h"

#include <functional>

namespace kxw {

struct WndMsg {
  HWND wnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

// Installs itself with SetWindowLongPtr(GWLP_WNDPROC), which works on every
// window of the process (our classes and the system's controls alike) and
// needs no comctl32 version. The saved original is called with
// CallWindowProc. At WM_NCDESTROY the original procedure is put back before
// the message goes on, so the window's end never runs through a wrapper
// that may already be gone; after that the wrapper is inert.
//
// One ProcWrapper per window: installing a second over a window that has
// one is refused. Install and Remove belong on the window's thread.
class ProcWrapper {
 public:
  // LRESULT(const WndMsg& m, const Next& next); next(m) runs the original.
  using Next = std::function<LRESULT(const WndMsg&)>;
  using Fn = std::function<LRESULT(const WndMsg&, const Next&)>;

  ProcWrapper() = default;
  ~ProcWrapper();  // removes itself when still installed
  ProcWrapper(const ProcWrapper&) = delete;
  ProcWrapper& operator=(const ProcWrapper&) = delete;

  bool Install(HWND wnd, Fn fn);
  // Puts the original procedure back. When another procedure was installed
  // over ours meanwhile, ours stays in the chain and just passes messages on.
  void Remove();

  bool Installed() const { return state_ != nullptr; }
  HWND Window() const;
  // The procedure the window had before the wrapper.
  WNDPROC Original() const;

 private:
  struct State;
  static LRESULT CALLBACK Thunk(HWND, UINT, WPARAM, LPARAM);
  State* state_ = nullptr;
};

}  // namespace kxw
