// The input worker of a dump-mode scope: one thread that takes the records
// the producer queued in the input ring and feeds them to the engine under
// the scope's data lock (the thread rules: window/slot_table.h).
//
// Waking it is cheap while it runs: the producer signals the wake-up event
// only when the worker has said it is going to sleep (under Wine every event
// signal is a round trip to the server).
#pragma once

#include <atomic>

#include "platform/win32/thread.h"

class TMain_Form;

// TDumpTrd: the input worker thread of one dump-mode scope.
class TDumpTrd {
 public:
  explicit TDumpTrd(TMain_Form& form);
  ~TDumpTrd();
  TDumpTrd(const TDumpTrd&) = delete;
  TDumpTrd& operator=(const TDumpTrd&) = delete;

  TMain_Form& FForm;

  // First wake-up: starts the thread; later ones wake it.
  void Wake();
  // Producer side, after publishing a record: wakes only a sleeping worker.
  // The fence pairs with the worker's between its flag and its last look.
  void WakeIfAsleep() {
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (asleep_.load(std::memory_order_relaxed) || SignalEveryRecord.load(std::memory_order_relaxed))
      thread_.Wake();
  }
  // For the intake benchmark's comparison only: signal on every record.
  static std::atomic<bool> SignalEveryRecord;
  // Tests only: runs on the worker between saying it sleeps and its last
  // look at the ring.
  static void (*BeforeLastLook)(TDumpTrd&);
  // Stop request, wake-up, and a wait for the end that keeps answering the
  // messages sent to the window. A worker never started just ends.
  void Stop();

 private:
  void DumpCycle();

  kxw::WorkerThread thread_;
  std::atomic<bool> asleep_{false};
};
