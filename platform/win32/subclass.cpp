#include "platform/win32/subclass.h"

namespace kxw {
namespace {
constexpr const char* kProp = "KalvitrexProcWrapper";
}

// Lives as long as the window's subclassing does, apart from the wrapper
// object: the window may outlive it or end first.
struct ProcWrapper::State {
  HWND wnd;
  WNDPROC original;
  Fn fn;
  ProcWrapper* owner;
  int depth = 0;       // calls of fn in progress (messages nest)
  bool ended = false;  // WM_NCDESTROY seen while fn was running
};

ProcWrapper::~ProcWrapper() { Remove(); }

HWND ProcWrapper::Window() const { return state_ ? state_->wnd : nullptr; }
WNDPROC ProcWrapper::Original() const { return state_ ? state_->original : nullptr; }

bool ProcWrapper::Install(HWND wnd, Fn fn) {
  if (state_ || !IsWindow(wnd) || !fn || GetPropA(wnd, kProp)) return false;
  auto* s = new State{wnd, nullptr, std::move(fn), this};
  SetPropA(wnd, kProp, s);
  s->original = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ProcWrapper::Thunk)));
  if (!s->original) {
    RemovePropA(wnd, kProp);
    delete s;
    return false;
  }
  state_ = s;
  return true;
}

void ProcWrapper::Remove() {
  State* s = state_;
  if (!s) return;
  state_ = nullptr;
  s->owner = nullptr;
  auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(s->wnd, GWLP_WNDPROC));
  if (current == &ProcWrapper::Thunk) {
    SetWindowLongPtrA(s->wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s->original));
    RemovePropA(s->wnd, kProp);
    if (s->depth == 0) delete s;
    else s->ended = true;
  } else if (s->depth == 0) {
    s->fn = nullptr;  // someone wrapped us: stay as a pass-through until the end
  }
}

LRESULT CALLBACK ProcWrapper::Thunk(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* s = static_cast<State*>(GetPropA(wnd, kProp));
  if (!s) return DefWindowProcA(wnd, msg, wp, lp);
  WNDPROC original = s->original;
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrA(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    RemovePropA(wnd, kProp);
    if (s->owner) s->owner->state_ = nullptr;
    s->owner = nullptr;
    // A window destroyed from inside a wrapped message: the outermost call
    // frees the state when it returns.
    if (s->depth == 0) delete s;
    else s->ended = true;
    return CallWindowProcA(original, wnd, msg, wp, lp);
  }
  if (!s->fn) return CallWindowProcA(original, wnd, msg, wp, lp);
  Next next = [original](const WndMsg& m) {
    return CallWindowProcA(original, m.wnd, m.msg, m.wParam, m.lParam);
  };
  ++s->depth;
  LRESULT r = s->fn(WndMsg{wnd, msg, wp, lp}, next);
  if (--s->depth == 0 && s->ended) delete s;
  return r;
}

}  // namespace kxw
