// The library-wide table of the four scope slots and the library lock, and
// the rules of the threads that meet through it.
//
// The lowest file of the window: it needs only the platform's lock. The
// exports (library/) validate scope numbers against it and write it; the
// window reaches its own data lock and connected flag through it by its slot
// number. The locks are made once by AtOpenLib and never freed, so a window
// destroyed late can still take its slot's locks after the slot was reused.
//
// Thread rules
// - Who calls what. A scope's window thread is the thread that created it:
//   it runs the window's messages (controls, ticks, the deferred release) and
//   the exports that touch the window: create, destroy, show, hide, clean,
//   the setters, direct intake. Getters, QuickUpDate in dump mode and dump
//   intake come from any thread, dump intake from one producer per scope. A
//   dump scope's worker takes the queued records.
// - What guards what. LibLock: the slot table's ids and forms while scopes
//   are created and destroyed. SlotDataLock[k]: the window and engine state
//   of slot k against the other threads; every control message, the drawing
//   clock's tick, each export's work and each worker record take it. The
//   other ticks (TimerEdVlTimer, TimerWETimer, Timer1Timer, Timer2BufTimer)
//   take no lock: they read only what the window's thread alone writes (the
//   readout text, from the mouse readout and the ruler's redraw; the trigger
//   edge; the Manual check box's state; the constant contact text) and
//   write controls and an atomic flag; the lock, re-entrant, would not keep
//   out that thread's own frames anyway. SlotHookLock[k]: held while
//   InterceptControls replaces the control procedures. That happens once
//   per window, inside ScopeCreate under LibLock, so today it excludes
//   nothing that LibLock does not; it keeps a replacement serialised even
//   outside creation. Order: LibLock, then SlotDataLock, then SlotHookLock.
//   A settings file's exclusion (a named mutex for each file, shared with
//   other processes) is innermost: a load under LibLock and a keyboard save
//   under the data lock take it only around their file calls.
//   The input ring's indices and the flags read by the sample paths are
//   atomics, read without a lock.
// - Who waits for whom. The rendezvous: a feeding thread or the worker waits
//   for the window thread (SendMessage), holding no lock. The release waits
//   for its worker's end, answering sent messages. A dump producer waits for
//   room in 1 ms steps (on the window thread answering sent messages).
//   Modal loops (message boxes, file dialogs, menus) wait for a person. A
//   settings load or save waits a few seconds at most for another one of
//   the same file, whose holder waits for nothing while it holds it.
// - Why no cycle. The rendezvous holds no lock. A release runs only on a
//   thread that holds no lock of this table (SlotLocksHeldByCaller), so its
//   wait never blocks a worker that wants its data lock. A modal loop runs
//   with the thread's data locks left (RunOutsideSlotLocks) and never under
//   LibLock; a menu item chosen under a lock runs once the lock is left.
//   Workers and getters hold one data lock at a time and wait for no thread
//   while they hold it.
// - Crossing threads without waiting. The drawing clock and the other
//   one-shot timers are armed from any thread by an atomic deadline that the
//   window thread's running system timer reads; a stopped system timer is
//   restarted by at most one posted message. The worker's sleep flag and the
//   producer's published index are each followed by a full fence before the
//   other side's value is read, so a wake-up is never lost.
// - Lifetime. Every frame of the window thread that may pump (handlers and
//   intake exports alike) counts as inside the window; a release that comes
//   meanwhile waits for the last of them. After pumping, a frame tests that
//   SlotForms[k] is still its window before going on, and the guard
//   compares SlotForms[k] under the lock with the window it began with. A
//   freed window may still take its slot's locks, but reads and writes no
//   other entry of the slot.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "platform/win32/lock.h"

using SlotLock = kxw::CriticalSection;

class TMain_Form;

constexpr int kSlotCount = 4;

struct SlotTable {
  SlotTable();   // as at library load: nothing opened

  // Index 1..4; entry 0 unused.
  std::atomic<int32_t> SlotIds[kSlotCount + 1];        // -1 not opened, 0 free, k in use
  std::atomic<TMain_Form*> SlotForms[kSlotCount + 1];
  SlotLock* SlotDataLock[kSlotCount + 1];
  SlotLock* SlotHookLock[kSlotCount + 1];
  std::atomic<bool> SlotActive[kSlotCount + 1];        // connected: accepts samples
  std::atomic<bool> SlotDumpMode[kSlotCount + 1];
  // Rendezvous steps, wrapping. Written on every sample by the feeding
  // thread, so on a cache line of its own: the producers read the entries
  // above on every call.
  alignas(64) std::atomic<int32_t> SlotSampleCount[kSlotCount + 1];
  alignas(64) SlotLock* LibLock;
};

// The one instance.
extern SlotTable Slots;

inline bool SlotInRange(int32_t k) { return k >= 1 && k <= kSlotCount; }

// The library is opened for k: both slot locks exist.
inline bool SlotOpened(int32_t k) {
  return Slots.SlotDataLock[k] != nullptr && Slots.SlotHookLock[k] != nullptr;
}

// Slot k still holds this window.
inline bool SlotHolds(int32_t k, const TMain_Form* f) {
  return SlotInRange(k) && Slots.SlotForms[k].load(std::memory_order_acquire) == f;
}

// The calling thread holds LibLock or a data or hook lock of any slot.
bool SlotLocksHeldByCaller();

// Runs `f` with every data lock the calling thread holds left, and takes
// them again, as often as they were held, before returning.
void RunOutsideSlotLocks(const std::function<void()>& f);

// Library load: every slot not opened, no locks.
void LibraryMain();
