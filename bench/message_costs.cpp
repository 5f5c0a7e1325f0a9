// What Wine's messaging costs here, against which the scope's own intake is
// measured: an empty pass over the message queue (what a client feeding on
// the window's thread pays after every block of samples), a cross-thread
// SendMessage round trip (what a queued scope's worker pays on every 4096th
// sample to meet the window's thread), and a critical section's enter and
// leave (the data lock a direct-path sample takes).
//
//   message_costs [samples-per-pass]   (1000 by default)
// Prints one line per cost, then the rates those costs alone allow.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "bench/wall_clock.h"
#include "platform/win32/lock.h"
#include "platform/win32/win.h"

namespace {

void EmptyPass() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

// Microseconds per empty pass over this thread's queue.
double PassMicroseconds() {
  const int n = 5000;
  const double t0 = WallSeconds();
  for (int i = 0; i < n; ++i) EmptyPass();
  return (WallSeconds() - t0) * 1e6 / n;
}

// Microseconds per WM_NULL sent from another thread to `window`, while this
// (its) thread waits for input and handles it.
double SendMicroseconds(HWND window) {
  const int n = 2000;
  std::atomic<bool> done{false};
  double elapsed = 0;
  std::thread sender([&] {
    const double t0 = WallSeconds();
    for (int i = 0; i < n; ++i) SendMessageA(window, WM_NULL, 0, 0);
    elapsed = WallSeconds() - t0;
    done = true;
  });
  while (!done) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    EmptyPass();
  }
  sender.join();
  return elapsed * 1e6 / n;
}

double LockNanoseconds() {
  kxw::CriticalSection cs;
  const int n = 10000000;
  const double t0 = WallSeconds();
  for (int i = 0; i < n; ++i) {
    cs.Enter();
    cs.Leave();
  }
  return (WallSeconds() - t0) * 1e9 / n;
}

}  // namespace

int main(int argc, char** argv) {
  const int perPass = argc > 1 ? std::atoi(argv[1]) : 1000;
  if (perPass <= 0) return 2;
  const double passBare = PassMicroseconds();
  HWND w = CreateWindowExA(0, "STATIC", "message costs", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                           nullptr, nullptr);
  if (!w) return 1;
  ShowWindow(w, SW_SHOW);
  UpdateWindow(w);
  SetTimer(w, 1, 50, nullptr);
  const double passShown = PassMicroseconds();
  const double send = SendMicroseconds(w);
  const double lock = LockNanoseconds();
  DestroyWindow(w);

  std::printf("empty message pass: %.1f us with no window, %.1f us with a shown window and a timer\n", passBare,
              passShown);
  std::printf("cross-thread SendMessage round trip: %.1f us\n", send);
  std::printf("critical section enter and leave: %.1f ns\n", lock);
  std::printf("at most %.1f M samples/s fed on the window's thread with a pass every %d samples,\n",
              perPass / passShown, perPass);
  std::printf("at most %.1f M samples/s through a worker that meets the window's thread every 4096 samples\n",
              4096 / send);
  return 0;
}
