#include "window/dump_worker.h"

#include "engine/osc.h"
#include "window/main_form.h"
#include "window/slot_table.h"

std::atomic<bool> TDumpTrd::SignalEveryRecord{false};
void (*TDumpTrd::BeforeLastLook)(TDumpTrd&) = nullptr;

TDumpTrd::TDumpTrd(TMain_Form& form)
    : FForm(form), thread_([this](kxw::WorkerThread&) { DumpCycle(); }) {}

TDumpTrd::~TDumpTrd() { Stop(); }

void TDumpTrd::Wake() {
  if (!thread_.Started()) thread_.Start();
  thread_.Wake();
}

void TDumpTrd::Stop() {
  if (thread_.Started()) thread_.Stop();
}

void TDumpTrd::DumpCycle() {
  TMain_Form& f = FForm;
  const int32_t k = f.FSlotNo;
  const int32_t cap = f.FDumpCapacity;
  auto next = [cap](int32_t i) { return i + 1 >= cap ? 0 : i + 1; };
  // The worker's own copies of both indices: where it left the read index,
  // and its last look at the write index. The write index is read again only
  // when the records up to the last look are taken, so the producer keeps
  // its index's cache line while the ring is full of work. The write index
  // only moves on, so an old look never shows a record that is not there.
  int32_t taken = f.FDumpReadIndex.load(std::memory_order_relaxed);
  int32_t published = f.FDumpWriteIndex.load(std::memory_order_acquire);
  auto empty = [&f, &published] {
    const int32_t r = f.FDumpReadIndex.load(std::memory_order_acquire);
    if (r != published) return false;
    published = f.FDumpWriteIndex.load(std::memory_order_acquire);
    return r == published;
  };

  while (!thread_.StopRequested()) {
    if (!empty()) {
      f.RendezvousStep();
      if (!SlotHolds(k, &f)) {
        // The slot was freed: the rest is dropped without taking its lock,
        // which a new scope in the slot may hold while it pumps this
        // window's release.
        taken = published = f.FDumpWriteIndex.load(std::memory_order_acquire);
        f.FDumpReadIndex.store(taken, std::memory_order_release);
        continue;
      }
      kxw::Guard data(*Slots.SlotDataLock[k]);
      // The clearing export may have dropped the queue meanwhile; it moves
      // the read index to the write index of its time.
      const int32_t r = f.FDumpReadIndex.load(std::memory_order_relaxed);
      if (r != taken) published = f.FDumpWriteIndex.load(std::memory_order_acquire);
      taken = r;
      if (r == published) continue;
      if (SlotHolds(k, &f) && Slots.SlotActive[k]) {
        const TDumpSample rec = f.FDumpRing[r];
        TOscilloscope& R = f.FOsc;
        R.ExtrnValue = rec.External;
        R.AddValue2 = rec.Beam2;
        R.AddValue1 = rec.Beam1;
        try {
          OscAddSample(R, rec.Beam0);
        } catch (...) {
          // The record counts as taken; the ring keeps draining.
        }
      }
      taken = next(r);
      f.FDumpReadIndex.store(taken, std::memory_order_release);
      continue;
    }
    // Looked at before it is cleared: the producer's thread writes the flag's
    // cache line, and an exchange on every empty ring would take it away.
    if (f.FQuickUpdatePending.load(std::memory_order_relaxed) && f.FQuickUpdatePending.exchange(false) &&
        SlotHolds(k, &f)) {
      kxw::Guard data(*Slots.SlotDataLock[k]);
      if (SlotHolds(k, &f)) f.ScQuickUpDate();
    }
    f.RendezvousStep();
    // Say we sleep before the last look at the ring, so a producer that
    // publishes after that look sees the flag and signals. The fence pairs
    // with the producer's in WakeIfAsleep: either its look sees the flag or
    // ours sees its record.
    asleep_.store(true, std::memory_order_seq_cst);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (BeforeLastLook) BeforeLastLook(*this);
    if (empty() && !thread_.StopRequested()) thread_.WaitForWake();
    asleep_.store(false, std::memory_order_relaxed);
  }
}
