// Sample intake: the direct and the dump path of ShowNext, the external
// trigger input, clearing the buffers and the quick redraw.
//
// Each export that may pump on the window's thread holds a HandlerScope for
// its whole run, so that a client handler that destroys the scope from
// inside the pumping only schedules the release; after the pumping the
// export tests that the slot still holds its window, and if not the sample
// is lost.
#include "platform/win32/win.h"

#include "engine/osc.h"
#include "library/exports.h"
#include "library/slot_guard.h"
#include "window/main_form.h"

namespace {

int32_t ShowNextDirect(int32_t k, const double* values) {
  TMain_Form* form = SlotFormOf(k);
  if (!form) return 0;
  if (form->FOsc.Stopped) return k;
  TMain_Form::HandlerScope inside(*form);
  form->RendezvousStep();
  if (!Slots.SlotActive[k]) {
    form->MessagePacing();
    return k;
  }
  SlotGuard g(k, form);
  if (!g) return 0;
  form->MessagePacing();
  if (!SlotHolds(k, form) || form->FOsc.Stopped) return k;   // destroyed meanwhile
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
  TMain_Form::HandlerScope inside(*form);
  form->MessagePacing();
  // Disconnected, or destroyed by a handler the pacing ran: the sample is lost.
  auto live = [k, form] { return Slots.SlotActive[k] && SlotHolds(k, form); };
  if (!live()) return k;
  const int32_t w = form->FDumpWriteIndex.load(std::memory_order_relaxed);
  const int32_t next = w + 1 >= form->FDumpCapacity ? 0 : w + 1;
  // The worker's index is read again only when the last look found no room:
  // it only moves on, so an old look never promises room that is not there.
  while (live()) {
    if (form->FDumpReadSeen != next ||
        (form->FDumpReadSeen = form->FDumpReadIndex.load(std::memory_order_acquire)) != next) {
      form->FDumpRing[w] = TDumpSample{values[0], values[1], values[2], form->FPendingExternal};
      form->FDumpWriteIndex.store(next, std::memory_order_release);
      form->WakeWorkerIfAsleep();
      return k;
    }
    // The worker takes a record only under the data lock: a caller that
    // holds it (a client's handler run inside a handler of this window)
    // would wait for ever, so its sample is lost.
    if (Slots.SlotDataLock[k]->HeldByCaller()) return k;
    form->MessagePacing();
    form->WakeWorkerIfAsleep();
    form->WaitForRoom();
  }
  return k;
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
    SlotGuard g(k, form);
    if (!g) return 0;
    form->FOsc.ExtrnValue = *value;
    return k;
  });
}

KX_EXPORT ScopeCleanBuffers(int32_t k) {
  return Guarded<int32_t>(0, [k]() -> int32_t {
    TMain_Form* form = SlotFormOf(k);
    if (!form) return 0;
    // The window may be gone after either rendezvous: only its handle, which
    // then no longer answers, is used outside the guard.
    const HWND window = form->Handle();
    TMain_Form::HandlerScope inside(*form);
    TMain_Form::Rendezvous(window);
    {
      SlotGuard g(k, form);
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
    TMain_Form::Rendezvous(window);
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
    if (SlotHolds(k, form)) form->ScQuickUpDate();
    return k;
  });
}
