// Library frame: opening the library, creating, showing, hiding and
// destroying scopes. (The COM self-registration defaults are in dll_entry.cpp.)
#include "platform/win32/win.h"

#include <new>

#include "library/exports.h"
#include "library/slot_guard.h"
#include "window/main_form.h"

KX_EXPORT AtOpenLib(int32_t) {
  return Guarded<int32_t>(-1, [] {
    // Opening again keeps the scopes that are open and their locks.
    if (Slots.LibLock) return kSlotCount;
    Slots.LibLock = new (std::nothrow) SlotLock;
    if (!Slots.LibLock) return -1;
    // Once opened, the library stays loaded until the process ends: a
    // client's FreeLibrary must not unmap the code of windows, timers and
    // workers that may still be alive.
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCSTR>(&AtOpenLib), &self);
    for (int k = 1; k <= kSlotCount; ++k) {
      Slots.SlotDumpMode[k] = false;
      Slots.SlotActive[k] = false;
      Slots.SlotSampleCount[k] = 0;
      Slots.SlotIds[k] = 0;
      Slots.SlotForms[k] = nullptr;
      Slots.SlotDataLock[k] = new (std::nothrow) SlotLock;
      Slots.SlotHookLock[k] = new (std::nothrow) SlotLock;
      if (!Slots.SlotDataLock[k] || !Slots.SlotHookLock[k]) return k - 1;
    }
    return kSlotCount;
  });
}

namespace {

bool LibraryOpened() {
  if (!Slots.LibLock) return false;
  for (int k = 1; k <= kSlotCount; ++k) {
    const int32_t id = Slots.SlotIds[k].load();
    if (id < 0 || id > kSlotCount || !Slots.SlotDataLock[k]) return false;
  }
  return true;
}

}  // namespace

namespace {

// ScopeCreate's work under the library lock. `made` is the new scope's
// window; `failed` a window that could not be initialised, still to be
// disposed of.
int32_t CreateInSlot(const char* iniFileName, const char* sectionSuffix, TMain_Form*& made,
                     TMain_Form*& failed) {
  kxw::Guard lib(*Slots.LibLock);
  int32_t k = 0;
  for (int i = 1; i <= kSlotCount && !k; ++i)
    if (Slots.SlotIds[i].load() == 0) k = i;
  if (!k) return 0;

  TMain_Form* form = TMain_Form::Construct();
  if (!form) return -1;
  Slots.SlotForms[k] = form;
  form->FOsc.SlotNo = k;
  form->FSlotNo = k;
  bool ok = false;
  try {
    ok = form->Create2(iniFileName, sectionSuffix);
  } catch (...) {
    ok = false;
  }
  if (!ok) {
    Slots.SlotForms[k] = nullptr;
    failed = form;
    return -1;
  }
  made = form;
  Slots.SlotIds[k] = k;
  Slots.SlotDumpMode[k] = form->FDumpMode;
  const TOscilloscope& R = form->FOsc;
  form->SetBeamSelectorVisible((R.CreateSecondBeam || R.CreateThirdBeam) &&
                               (R.ShowSecondBeam || R.ShowThirdBeam));
  form->TimerOscStartTimer();
  Slots.SlotActive[k] = true;
  if (form->FDumpMode) {
    form->WakeWorker();
    SwitchToThread();
  }
  return k;
}

}  // namespace

KX_EXPORT ScopeCreate(int32_t, const char* iniFileName, const char* sectionSuffix) {
  return Guarded<int32_t>(-1, [&]() -> int32_t {
    if (!LibraryOpened()) return -1;
    TMain_Form* made = nullptr;
    TMain_Form* failed = nullptr;
    const int32_t k = CreateInSlot(iniFileName, sectionSuffix, made, failed);
    // Message boxes wait for a person, so they come after the library lock
    // is left. Only this thread can reach either window yet.
    if (made) made->ShowCreationWarnings();
    if (failed) {
      failed->ShowCreationWarnings();
      failed->DisposeUnused();
    }
    return k;
  });
}

KX_EXPORT ScopeDestroy(int32_t k) {
  return Guarded<int32_t>(0, [k]() -> int32_t {
    if (!SlotInRange(k) || !Slots.LibLock) return 0;
    kxw::Guard lib(*Slots.LibLock);
    SlotGuard g(k);
    if (!g) return 0;
    TMain_Form* form = g.form();
    Slots.SlotActive[k] = false;
    // Under the data lock no other thread runs the engine, so nothing arms
    // the clock between this stop and Stopped, which keeps it stopped.
    form->StopDrawingClock();
    form->FOsc.Stopped = true;
    form->StopContactTimer();
    if (form->FReading && !form->FReadPaused) form->FReadPaused = true;
    form->Release();
    Slots.SlotForms[k] = nullptr;
    Slots.SlotIds[k] = 0;
    Slots.SlotDumpMode[k] = false;
    return k;
  });
}

KX_EXPORT ScopeShow(int32_t k) {
  return Guarded<int32_t>(0, [k]() -> int32_t {
    SlotGuard g(k);
    if (!g) return 0;
    g.form()->ShowScope();
    return k;
  });
}

KX_EXPORT ScopeHide(int32_t k) {
  return Guarded<int32_t>(0, [k]() -> int32_t {
    SlotGuard g(k);
    if (!g) return 0;
    g.form()->HideScope();
    return k;
  });
}

