// Runs a test's action from inside the message pumping of a handler at work.
#pragma once

#include "platform/win32/win.h"

#include <functional>

// Runs an action from inside the message pumping of the code under test:
// posted, at the first pump where its condition holds; with a delay, at the
// first pump after it.
struct Later {
  static std::function<void()>& Action() {
    static std::function<void()> a;
    return a;
  }
  static std::function<bool()>& Condition() {
    static std::function<bool()> c;
    return c;
  }
  static void Run() {
    std::function<void()> a;
    a.swap(Action());
    Condition() = nullptr;
    if (a) a();
  }
  static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_APP + 1) {
      if (!Action()) return 0;
      if (Condition() && !Condition()()) PostMessageA(w, WM_APP + 1, 0, 0);
      else Run();
      return 0;
    }
    return DefWindowProcA(w, m, wp, lp);
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    Run();
  }
  static HWND Window() {
    static HWND w = [] {
      WNDCLASSA c{};
      c.lpfnWndProc = &Proc;
      c.hInstance = GetModuleHandleA(nullptr);
      c.lpszClassName = "KxTestLater";
      RegisterClassA(&c);
      return CreateWindowExA(0, c.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, c.hInstance, nullptr);
    }();
    return w;
  }
  static void When(std::function<bool()> c, std::function<void()> a) {
    Condition() = std::move(c);
    Action() = std::move(a);
    PostMessageA(Window(), WM_APP + 1, 0, 0);
  }
  static void Clear() {
    Action() = nullptr;
    Condition() = nullptr;
  }
  static void Post(std::function<void()> a) { When(nullptr, std::move(a)); }
  static void After(UINT ms, std::function<void()> a) {
    Condition() = nullptr;
    Action() = std::move(a);
    SetTimer(nullptr, 0, ms, &Tick);
  }
};
