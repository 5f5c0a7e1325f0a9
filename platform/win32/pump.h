// Message pumping for the window's thread.
//
// Contents:
//   ProcessMessages     handles every message waiting for the calling thread
//   WaitHandlingSent    waits for a handle while handling sent messages
//   PumpFor / PumpUntil runs the message loop for a while (tests, demos)
//   RunMessageLoop      the thread's message loop until WM_QUIT
#pragma once

#include "platform/win32/win.h"

#include <functional>

namespace kxw {

// Handles the posted and sent messages now waiting, then returns. A WM_QUIT
// met on the way is posted again so that the caller's loop still sees it.
void ProcessMessages();

// Waits until `h` is signalled or `timeoutMs` passed (INFINITE allowed),
// handling only messages sent to this thread's windows meanwhile: another
// thread waiting in SendMessage for one of our windows gets its answer, but
// no posted message (input, timers, paint) runs. True when `h` was signalled.
bool WaitHandlingSent(HANDLE h, DWORD timeoutMs);

// Runs the message loop for `ms` milliseconds.
void PumpFor(DWORD ms);

// Runs the message loop until `done()` is true or `timeoutMs` passed;
// returns done().
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs);

// GetMessage/DispatchMessage until WM_QUIT; returns its exit code.
int RunMessageLoop();

}  // namespace kxw
