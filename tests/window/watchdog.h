// Ends the test program when a test hangs: a thread that waits for the
// test's end and, after `ms`, reports and exits, since a hung window thread
// cannot be brought back.
#pragma once

#include "platform/win32/win.h"

#include <cstdio>
#include <functional>
#include <thread>

class Watchdog {
 public:
  Watchdog(DWORD ms, const char* what, std::function<void()> report = nullptr)
      : thread_([this, ms, what, report] {
          if (WaitForSingleObject(done_, ms) == WAIT_TIMEOUT) {
            std::fprintf(stderr, "watchdog: %s did not finish in %lu ms\n", what, ms);
            if (report) report();
            std::fflush(stderr);
            ExitProcess(3);
          }
        }) {}
  ~Watchdog() {
    SetEvent(done_);
    thread_.join();
    CloseHandle(done_);
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  HANDLE done_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::thread thread_;
};
