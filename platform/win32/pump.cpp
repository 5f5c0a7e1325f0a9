#include "platform/win32/pump.h"

#include <cstdint>

namespace kxw {

void ProcessMessages() {
  // Only what was waiting at the call: feeding threads keep posting timer
  // requests, and a loop until the queue is empty might never end.
  const DWORD start = GetTickCount();
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));
      return;
    }
    TranslateMessage(&m);
    DispatchMessageA(&m);
    if (static_cast<int32_t>(m.time - start) > 0 || GetTickCount() - start > 50) return;
  }
}

bool WaitHandlingSent(HANDLE h, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    DWORD left = INFINITE;
    if (timeoutMs != INFINITE) {
      DWORD spent = GetTickCount() - start;
      left = spent >= timeoutMs ? 0 : timeoutMs - spent;
    }
    DWORD r = MsgWaitForMultipleObjects(1, &h, FALSE, left, QS_SENDMESSAGE);
    if (r == WAIT_OBJECT_0) return true;
    if (r != WAIT_OBJECT_0 + 1) return false;  // timeout or failure
    // Peeking delivers the pending sent messages; nothing posted is removed.
    MSG m;
    PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  while (!(done && done())) {
    DWORD spent = GetTickCount() - start;
    if (spent >= timeoutMs) return done && done();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs - spent < 10 ? timeoutMs - spent : 10,
                              QS_ALLINPUT);
    ProcessMessages();
  }
  return true;
}

int RunMessageLoop() {
  MSG m;
  while (GetMessageA(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  return m.message == WM_QUIT ? static_cast<int>(m.wParam) : 0;
}

void PumpFor(DWORD ms) { PumpUntil([] { return false; }, ms); }

}  // namespace kxw
