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

void TMain_Form::RendezvousStep() {
  if (FYieldRequested.exchange(false)) {
    Rendezvous();
    return;
  }
  const int32_t k = FSlotNo;
  if (!SlotHolds(k, this)) return;
  const uint32_t n = static_cast<uint32_t>(Slots.SlotSampleCount[k].fetch_add(1)) + 1u;
  if ((n & 0xFFFu) == 0) Rendezvous();
}

void TMain_Form::MessagePacing() {
  TOscilloscope& R = FOsc;
  if (R.Busy || R.EventsProcDivider <= 0) return;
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
