// Ends the test program when a test does not finish in time, so that a hang
// shows as a failure with a message instead of running into CI's limit.
#pragma once

#include "platform/win32/win.h"

#include <cstdio>
#include <functional>
#include <thread>

class Watchdog {
 public:
  // `report` runs on the watchdog's thread just before the process ends.
  Watchdog(DWORD ms, const char* what, std::function<void()> report = {})
      : thread_([this, ms, what, report] {
          if (WaitForSingleObject(done_, ms) != WAIT_TIMEOUT) return;
          std::fprintf(stderr, "watchdog: %s did not finish in %lu ms\n", what, ms);
          if (report) report();
          std::fflush(stderr);
          ExitProcess(3);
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
