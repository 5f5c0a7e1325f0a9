// Sample intake: the direct and the dump path of ShowNext, the external
// trigger input, clearing the buffers and the quick redraw.
#include "platform/win32/win.h"

#include "engine/osc.h"
#include "library/exports.h"
#include "library/intake.h"
#include "library/slot_guard.h"
#include "window/main_form.h"

// Runs once per sample: plain loads and stores where they suffice, since a
// locked instruction here costs as much as the rest of the step.
void RendezvousStep(TMain_Form& form, int32_t k) {
  if (form.FYieldRequested.load(std::memory_order_relaxed) && form.FYieldRequested.exchange(false)) {
    form.Rendezvous();
    return;
  }
  // A window whose slot was freed no longer counts in the slot's entry.
  if (Slots.SlotForms[k].load(std::memory_order_acquire) != &form) return;
  // One thread counts a slot: the window's on the direct path, the worker's
  // on the dump path.
  std::atomic<int32_t>& count = Slots.SlotSampleCount[k];
  const uint32_t n = static_cast<uint32_t>(count.load(std::memory_order_relaxed)) + 1u;
  count.store(static_cast<int32_t>(n), std::memory_order_relaxed);
  if ((n & 0xFFFu) == 0) form.Rendezvous();
}

void MessagePacing(TMain_Form& form) {
  TOscilloscope& R = form.FOsc;
  // The divider first: Busy shares a cache line with what the feeding
  // thread writes on every sample.
  if (R.EventsProcDivider <= 0 || R.Busy) return;
  if (++R.EventsProcCount >= R.EventsProcDivider) {
    R.EventsProcCount = 0;
    form.ProcessMessages();
  }
}

namespace {

int32_t ShowNextDirect(int32_t k, const double* values) {
  TMain_Form* form = SlotFormOf(k);
  if (!form) return 0;
  if (form->FOsc.Stopped) return k;
  RendezvousStep(*form, k);
  if (!Slots.SlotActive[k]) {
    MessagePacing(*form);
    return k;
  }
  SlotGuard g(k);
  if (!g) return 0;
  MessagePacing(*form);
  TOscilloscope& R = form->FOsc;
  R.AddValue2 = values[2];
  R.AddValue1 = values[1];
  OscAddSample(R, values[0]);
  return k;
}

int32_t ShowNextDump(int32_t k, const double* values) {
  TMain_Form* form = SlotFormOf(k);
  if (!form) return 0;
  if (form->FOsc.Stopped) return k;
  MessagePacing(*form);
  if (!Slots.SlotActive[k]) return k;
  const int32_t w = form->FDumpWriteIndex.load(std::memory_order_relaxed);
  const int32_t next = w + 1 >= form->FDumpCapacity ? 0 : w + 1;
  // The worker's index is read again only when the last look found no room:
  // it only moves on, so an old look never promises room that is not there.
  while (Slots.SlotActive[k]) {
    if (form->FDumpReadSeen != next ||
        (form->FDumpReadSeen = form->FDumpReadIndex.load(std::memory_order_acquire)) != next) {
      form->FDumpRing[w] = TDumpSample{values[0], values[1], values[2], form->FPendingExternal};
      form->FDumpWriteIndex.store(next, std::memory_order_release);
      form->WakeWorkerIfAsleep();
      return k;
    }
    MessagePacing(*form);
    form->WakeWorkerIfAsleep();
    form->WaitForRoom();
  }
  return k;   // disconnected or destroyed while waiting: the sample is lost
}

}  // namespace

KX_EXPORT ShowNext(int32_t k, const double* values) {
  return Guarded<int32_t>(0, [&]() -> int32_t {
    if (!SlotInRange(k) || !values) return 0;
    return Slots.SlotDumpMode[k] ? ShowNextDump(k, values) : ShowNextDirect(k, values);
  });
}

KX_EXPORT ExternalNext(int32_t k, const double* value) {
  return Guarded<int32_t>(0, [&]() -> int32_t {
    TMain_Form* form = SlotFormOf(k);
    if (!form || !value) return 0;
    if (!Slots.SlotActive[k]) return k;
    if (form->FDumpMode) {
      form->FPendingExternal = *value;
      return k;
    }
    SlotGuard g(k);
    if (!g) return 0;
    form->FOsc.ExtrnValue = *value;
    return k;
  });
}

KX_EXPORT ScopeCleanBuffers(int32_t k) {
  return Guarded<int32_t>(0, [k]() -> int32_t {
    TMain_Form* form = SlotFormOf(k);
    if (!form) return 0;
    form->Rendezvous();
    {
      SlotGuard g(k);
      if (!g) return 0;
      auto dropQueued = [form] {
        if (form->FDumpMode)
          form->FDumpReadIndex.store(form->FDumpWriteIndex.load(std::memory_order_acquire),
                                     std::memory_order_release);
      };
      dropQueued();
      form->CleanScope();
      dropQueued();
    }
    form->Rendezvous();
    return k;
  });
}

KX_EXPORT QuickUpDate(int32_t k) {
  return Guarded<int32_t>(0, [k]() -> int32_t {
    if (!SlotInRange(k) || !SlotOpened(k) || Slots.SlotIds[k].load() != k) return 0;
    TMain_Form* form = Slots.SlotForms[k].load();
    if (!form) return 0;
    if (form->FDumpMode) {
      form->FQuickUpdatePending = true;
      return k;
    }
    kxw::Guard data(*Slots.SlotDataLock[k]);
    form->ScQuickUpDate();
    return k;
  });
}
