// How a feeding thread meets the window's thread: the rendezvous, the
// rendezvous step and the message pacing that the sample paths and the
// input worker use, and the producer's side of the input ring.
#include "engine/osc.h"
#include "window/dump_worker.h"
#include "window/main_form.h"
#include "window/slot_table.h"

void TMain_Form::Rendezvous() {
  if (Form.Created()) Rendezvous(Form.Handle());
}

// A window destroyed meanwhile makes the call fail at once.
void TMain_Form::Rendezvous(HWND window) { SendMessageA(window, WM_NULL, 0, 0); }

// Runs once per sample: plain loads and stores where they suffice, since a
// locked instruction here costs as much as the rest of the step.
void TMain_Form::RendezvousStep() {
  if (FYieldRequested.load(std::memory_order_relaxed) && FYieldRequested.exchange(false)) {
    Rendezvous();
    return;
  }
  const int32_t k = FSlotNo;
  if (!SlotHolds(k, this)) return;
  // One thread counts a slot: the window's on the direct path, the worker's
  // on the dump path.
  std::atomic<int32_t>& count = Slots.SlotSampleCount[k];
  const uint32_t n = static_cast<uint32_t>(count.load(std::memory_order_relaxed)) + 1u;
  count.store(static_cast<int32_t>(n), std::memory_order_relaxed);
  if ((n & 0xFFFu) == 0) Rendezvous();
}

void TMain_Form::MessagePacing() {
  TOscilloscope& R = FOsc;
  // The divider first: Busy shares a cache line with what the feeding
  // thread writes on every sample.
  if (R.EventsProcDivider <= 0 || R.Busy) return;
  if (++R.EventsProcCount >= R.EventsProcDivider) {
    R.EventsProcCount = 0;
    ProcessMessages();
  }
}

void TMain_Form::WakeWorker() {
  if (worker_) worker_->Wake();
}

void TMain_Form::WakeWorkerIfAsleep() {
  if (worker_) worker_->WakeIfAsleep();
}

void TMain_Form::WaitForRoom() {
  if (Form.OnOwnThread()) {
    // A worker waiting in a rendezvous with this very thread gets its answer.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_SENDMESSAGE);
    MSG m;
    PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  } else {
    Sleep(1);
  }
}
