// Sample intake on both paths, the input worker, connection, and clearing.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/osc.h"
#include "tests/window/scope_fixture.h"
#include "window/dump_worker.h"

namespace {

const std::string kDump = "ScopeInputDumpSize=32000\r\n";
const std::string kDirect = "ScopeInputDumpSize=0\r\n";

// Samples the engine took since its ring was last emptied.
int32_t Taken(TMain_Form& f) { return f.FOsc.SerialCounter; }

// Pumps until the worker has taken `n` samples or a few seconds passed.
bool WaitTaken(TMain_Form& f, int32_t n) {
  return kxw::PumpUntil([&] { return Taken(f) >= n; }, 5000);
}

int32_t Queued(TMain_Form& f) {
  const int32_t n = f.FDumpWriteIndex.load() - f.FDumpReadIndex.load();
  return n >= 0 ? n : n + f.FDumpCapacity;
}

}  // namespace

class Intake : public ScopeTest {
 protected:
  // A dump scope whose worker has taken one record and sleeps again; 0 if not.
  int32_t SleepingDumpScope() {
    const int32_t k = Create(kDump);
    if (k <= 0) return 0;
    const double v[3] = {1, 1, 1};
    ShowNext(k, v);
    if (!WaitTaken(Form(k), 1)) return 0;
    Pump(30);
    return k;
  }
};

TEST_F(Intake, SamplesReachTheEngineOnBothPaths) {
  const int32_t direct = Create(kDirect), dump = Create(kDump);
  ASSERT_GT(direct, 0);
  ASSERT_GT(dump, 0);
  EXPECT_FALSE(Form(direct).FDumpMode);
  EXPECT_TRUE(Form(dump).FDumpMode);
  for (int i = 0; i < 500; ++i) {
    const double v[3] = {i * 1.0, i * 2.0, i * 3.0};
    EXPECT_EQ(ShowNext(direct, v), direct);
    EXPECT_EQ(ShowNext(dump, v), dump);
  }
  EXPECT_EQ(Taken(Form(direct)), 500);
  ASSERT_TRUE(WaitTaken(Form(dump), 500));
  for (int32_t k : {direct, dump}) {
    TOscilloscope& R = Form(k).FOsc;
    EXPECT_EQ(OscBufGet(R, OscBufCount(R)), 499.0);
    EXPECT_EQ(R.GetValue1, 998.0);
    EXPECT_EQ(R.GetValue2, 1497.0);
  }
}

TEST_F(Intake, GuardedNumbersAndDestroyedScopesReadNothing) {
  const int32_t k = Create(kDirect);
  ASSERT_EQ(k, 1);
  const double v[3] = {1, 2, 3};
  for (int bad : {0, 5, -1, 2}) {
    EXPECT_EQ(ShowNext(bad, v), 0);
    EXPECT_EQ(ExternalNext(bad, v), 0);
    EXPECT_EQ(QuickUpDate(bad), 0);
    EXPECT_EQ(ScopeCleanBuffers(bad), 0);
    EXPECT_EQ(ShowNext(bad, nullptr), 0);   // a bad number is found before the pointer is read
  }
  ScopeDestroy(k);
  EXPECT_EQ(ShowNext(k, v), 0);
  EXPECT_EQ(ExternalNext(k, v), 0);
}

TEST_F(Intake, DisconnectedScopeDropsSamplesAndExternalValues) {
  for (const std::string& mode : {kDirect, kDump}) {
    const int32_t k = Create(mode);
    ASSERT_GT(k, 0);
    TMain_Form& f = Form(k);
    const double ext = 7.5;
    f.BtnConnect.Click();
    EXPECT_EQ(f.BtnConnect.Caption(), "Connect");
    EXPECT_FALSE(Slots.SlotActive[k].load());
    const double v[3] = {1, 2, 3};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(ShowNext(k, v), k);
    EXPECT_EQ(ExternalNext(k, &ext), k);
    Pump(30);
    EXPECT_EQ(Taken(f), 0);
    EXPECT_EQ(Queued(f), 0);
    EXPECT_EQ(f.FOsc.ExtrnValue, 0.0);
    EXPECT_EQ(f.FPendingExternal, 0.0);
    f.BtnConnect.Click();
    EXPECT_TRUE(Slots.SlotActive[k].load());
    EXPECT_EQ(ShowNext(k, v), k);
    ASSERT_TRUE(WaitTaken(f, 1));
    ScopeDestroy(k);
    Pump(30);
  }
}

TEST_F(Intake, ExternalValueQueuedWithEachRecord) {
  const int32_t k = Create(kDump);
  ASSERT_GT(k, 0);
  TMain_Form& f = Form(k);
  const double v[3] = {0, 0, 0};
  double seen[3] = {};
  for (int i = 0; i < 3; ++i) {
    const double ext = 10.0 + i;
    ExternalNext(k, &ext);
    ShowNext(k, v);
    ASSERT_TRUE(WaitTaken(f, i + 1));
    seen[i] = f.FOsc.ExtrnValue;
  }
  EXPECT_EQ(seen[0], 10.0);
  EXPECT_EQ(seen[1], 11.0);
  EXPECT_EQ(seen[2], 12.0);
}

TEST_F(Intake, FullRingHoldsCapacityLessOneAndTheNextCallWaits) {
  const int32_t k = Create(kDump);
  ASSERT_GT(k, 0);
  TMain_Form& f = Form(k);
  const int32_t cap = f.FDumpCapacity;
  std::atomic<int> calls{0};
  std::thread producer;
  {
    // Holding the data lock holds the worker back.
    kxw::Guard hold(*Slots.SlotDataLock[k]);
    producer = std::thread([&] {
      const double v[3] = {1, 1, 1};
      for (int i = 0; i < cap; ++i) {
        ShowNext(k, v);
        ++calls;
      }
    });
    kxw::PumpUntil([&] { return calls.load() >= cap - 1; }, 10000);
    Sleep(50);
    // The worker may have taken one record before the lock stopped it.
    EXPECT_GE(calls.load(), cap - 1);
    EXPECT_LE(calls.load(), cap - 1 + 1);
    EXPECT_GE(Queued(f), cap - 2);
  }
  ASSERT_TRUE(kxw::PumpUntil([&] { return calls.load() == cap; }, 10000));
  producer.join();
  EXPECT_TRUE(WaitTaken(f, cap));
}

TEST_F(Intake, CleanBuffersDropsQueuedRecordsAndKeepsScalesAndTrigger) {
  const int32_t k = Create(kDump + "TriggerEnable=1\r\nFirstTriggerLevel=0.5\r\nBeam0VertScale=5\r\nBeam0VertOffset=1\r\n");
  ASSERT_GT(k, 0);
  TMain_Form& f = Form(k);
  const double beforeZero = f.FOsc.ZeroY[0], beforeScale = f.FOsc.BeamVertScale[0];
  const double v[3] = {1, 1, 1};
  {
    kxw::Guard hold(*Slots.SlotDataLock[k]);
    for (int i = 0; i < 1000; ++i) ShowNext(k, v);
  }
  EXPECT_EQ(ScopeCleanBuffers(k), k);
  EXPECT_EQ(Queued(f), 0);
  Pump(50);
  EXPECT_LE(Taken(f), 1);   // at most the record the worker held when the lock was taken
  EXPECT_EQ(OscBufCount(f.FOsc), Taken(f));
  EXPECT_EQ(f.FOsc.ZeroY[0], beforeZero);
  EXPECT_EQ(f.FOsc.BeamVertScale[0], beforeScale);
  EXPECT_EQ(f.FOsc.TriggerEnable, 1);
  EXPECT_EQ(f.FOsc.ExtrnValue, 0.0);
}

TEST_F(Intake, QuickUpdateInDumpModeWaitsForTheNextDrainedRecord) {
  const int32_t k = SleepingDumpScope();
  ASSERT_GT(k, 0);
  TMain_Form& f = Form(k);
  const double v[3] = {1, 1, 1};
  EXPECT_EQ(QuickUpDate(k), k);
  EXPECT_TRUE(f.FQuickUpdatePending.load());
  Pump(50);
  EXPECT_TRUE(f.FQuickUpdatePending.load());    // asleep worker: nothing yet
  ShowNext(k, v);
  ASSERT_TRUE(kxw::PumpUntil([&] { return !f.FQuickUpdatePending.load(); }, 5000));
}

TEST_F(Intake, RendezvousStepCountsPerSlotAcrossScopes) {
  const int32_t k = Create(kDirect);
  ASSERT_GT(k, 0);
  const double v[3] = {1, 1, 1};
  ShowNext(k, v);                                  // the requested rendezvous: not counted
  const int32_t start = Slots.SlotSampleCount[k].load();
  for (int i = 0; i < 100; ++i) ShowNext(k, v);
  EXPECT_EQ(Slots.SlotSampleCount[k].load(), start + 100);
  ScopeDestroy(k);
  Pump(30);
  const int32_t again = Create(kDirect);
  ASSERT_EQ(again, k);
  ShowNext(again, v);                              // requested again after creation
  ShowNext(again, v);
  EXPECT_EQ(Slots.SlotSampleCount[k].load(), start + 101);   // continues, never reset
}

TEST_F(Intake, DestroyWhileTheWorkerDrainsAFullRingCompletes) {
  const int32_t k = Create(kDump);
  ASSERT_GT(k, 0);
  TMain_Form& f = Form(k);
  const double v[3] = {1, 1, 1};
  {
    kxw::Guard hold(*Slots.SlotDataLock[k]);
    for (int i = 0; i < f.FDumpCapacity - 1; ++i) ShowNext(k, v);
  }
  EXPECT_EQ(ScopeDestroy(k), k);
  // A new scope in the same slot is not touched by what the old worker drops.
  const int32_t again = Create(kDirect);
  ASSERT_EQ(again, k);
  Pump(200);
  EXPECT_EQ(Taken(Form(k)), 0);
  EXPECT_EQ(ShowNext(k, v), k);
  EXPECT_EQ(Taken(Form(k)), 1);
}

TEST_F(Intake, DestroyWhileTheWorkerWaitsInARendezvousCompletes) {
  const int32_t k = Create(kDump);
  ASSERT_GT(k, 0);
  TMain_Form& f = Form(k);
  f.FYieldRequested = true;
  const double v[3] = {1, 1, 1};
  ShowNext(k, v);
  Sleep(100);   // the worker now waits in its null message to this (unpumped) thread
  EXPECT_EQ(Taken(f), 0);
  EXPECT_EQ(ScopeDestroy(k), k);
  const DWORD start = GetTickCount();
  Pump(100);    // the release: the window's destruction answers the worker and waits for it
  EXPECT_LT(GetTickCount() - start, 2000u);
  EXPECT_EQ(Slots.SlotForms[k].load(), nullptr);
}

TEST_F(Intake, ProducerOnTheWindowThreadNeverWaitsForEverForRoom) {
  // No message pacing, and the worker starts with a rendezvous with this very
  // thread: the wait for room must answer it, or the two wait for each other.
  const int32_t k = Create(kDump + "EventsProcDivider=0\r\n");
  ASSERT_GT(k, 0);
  TMain_Form& f = Form(k);
  f.FYieldRequested = true;
  const double v[3] = {1, 1, 1};
  const int32_t n = f.FDumpCapacity + 500;
  const DWORD start = GetTickCount();
  for (int32_t i = 0; i < n; ++i) ASSERT_EQ(ShowNext(k, v), k);
  EXPECT_LT(GetTickCount() - start, 20000u);
  EXPECT_TRUE(WaitTaken(f, n));
}

// The worker parked between saying it sleeps and its last look at the ring:
// a record queued then is taken at once, not when the next one comes.
TEST_F(Intake, RecordQueuedBeforeTheWorkersLastLookIsTakenAtOnce) {
  const int32_t k = SleepingDumpScope();
  ASSERT_GT(k, 0);
  TMain_Form& f = Form(k);
  const double v[3] = {1, 1, 1};

  static HANDLE parked, go;
  static std::atomic<bool> once;
  parked = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  once = true;
  TDumpTrd::BeforeLastLook = [](TDumpTrd&) {
    if (!once.exchange(false)) return;
    SetEvent(parked);
    WaitForSingleObject(go, 10000);
  };
  ShowNext(k, v);  // taken; then the worker parks on its way to sleep
  EXPECT_TRUE(kxw::PumpUntil([] { return WaitForSingleObject(parked, 0) == WAIT_OBJECT_0; }, 5000));
  EXPECT_EQ(Taken(f), 2);
  ShowNext(k, v);
  SetEvent(go);
  EXPECT_TRUE(kxw::PumpUntil([&] { return Taken(f) == 3; }, 1000));
  TDumpTrd::BeforeLastLook = nullptr;
  CloseHandle(parked);
  CloseHandle(go);
}
