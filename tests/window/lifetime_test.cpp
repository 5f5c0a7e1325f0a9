// Scope lifetime where the threads meet: a freed window's release and its
// worker, scopes destroyed from inside the pumping of an export, a getter
// that looks at a slot while its scope is replaced, and modal loops while a
// lock is held.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "engine/osc.h"
#include "library/slot_guard.h"
#include "tests/window/later.h"
#include "tests/window/scope_fixture.h"
#include "tests/window/watchdog.h"

namespace {

const std::string kDump = "ScopeInputDumpSize=32000\r\n";
const std::string kDirect = "ScopeInputDumpSize=0\r\n";
const std::string kPaced = "EventsProcDivider=1\r\n";

// The system's fixed memory, with a record of the blocks freed and of any
// freed while a call under test was running.
struct FreeRecorder : IBlockAllocator {
  std::set<void*> freed;
  bool inCall = false;
  bool freedInCall = false;
  void* Alloc(size_t bytes) override { return GlobalAlloc(GMEM_FIXED, bytes); }
  bool Free(void* p) override {
    freed.insert(p);
    if (inCall) freedInCall = true;
    return GlobalFree(p) == nullptr;
  }
};

class Lifetime : public ScopeTest {
 protected:
  FreeRecorder rec;
  IBlockAllocator* oldAllocator = nullptr;
  void SetUp() override {
    ScopeTest::SetUp();
    oldAllocator = TMain_Form::RingAllocator;
    TMain_Form::RingAllocator = &rec;
  }
  void TearDown() override {
    Later::Clear();
    ScopeTest::TearDown();
    // Every window made here is gone before its allocator is.
    kxw::PumpUntil([] { return false; }, 100);
    TMain_Form::RingAllocator = oldAllocator;
  }
  // The window whose sample ring is `ring` has been destroyed.
  bool Gone(void* ring) const { return rec.freed.count(ring) != 0; }
  int32_t Call(const std::function<int32_t()>& f) {
    rec.inCall = true;
    const int32_t r = f();
    rec.inCall = false;
    return r;
  }
};

int32_t Queued(TMain_Form& f) {
  const int32_t n = f.FDumpWriteIndex.load() - f.FDumpReadIndex.load();
  return n >= 0 ? n : n + f.FDumpCapacity;
}

}  // namespace

// A dump scope's worker has records queued but waits for its slot's data
// lock when its scope is destroyed and the slot given to a direct scope,
// whose message pacing, inside that lock, runs the old window's release.
// The test holds the lock throughout, as a slow worker would find it.
TEST_F(Lifetime, ReleaseOfAFreedDumpScopeInsideTheNewScopesPacingEnds) {
  Watchdog dog(20000, "the release inside the new scope's pacing");
  const int32_t k = Create(kDump);
  ASSERT_GT(k, 0);
  ScopeShow(k);
  Pump(50);   // the worker's first rendezvous is answered; it sleeps
  TMain_Form& old = Form(k);
  void* oldRing = old.FOsc.BeamBuf[0];
  // Its first record begins with a rendezvous with this thread, which does
  // not pump until the release.
  old.FYieldRequested = true;
  const double v[3] = {4, 5, 6};
  {
    kxw::Guard inside(*Slots.SlotDataLock[k]);
    std::thread producer([k] {
      const double w[3] = {1, 2, 3};
      for (int i = 0; i < 500; ++i) ShowNext(k, w);
    });
    producer.join();
    EXPECT_EQ(ScopeDestroy(k), k);
    ASSERT_EQ(Create(kDirect + kPaced), k);
    EXPECT_EQ(ShowNext(k, v), k);
  }
  ASSERT_TRUE(kxw::PumpUntil([&] { return Gone(oldRing); }, 5000));
  // The new scope is connected and takes its samples.
  EXPECT_TRUE(Slots.SlotActive[k].load());
  EXPECT_EQ(ShowNext(k, v), k);
  EXPECT_EQ(Form(k).FOsc.SerialCounter, 2);
}

// A client handler run by the message pacing of ShowNext destroys the scope:
// the call answers k, the sample is lost, and the window outlives the call.
TEST_F(Lifetime, ScopeDestroyedFromInsideTheDirectPacing) {
  Watchdog dog(20000, "destroy inside the direct pacing");
  const int32_t k = Create(kDirect + kPaced);
  ASSERT_GT(k, 0);
  TMain_Form& f = Form(k);
  void* ring = f.FOsc.BeamBuf[0];
  const double v[3] = {1, 2, 3};
  ASSERT_EQ(ShowNext(k, v), k);
  int32_t destroyed = -1;
  Later::Post([&] { destroyed = ScopeDestroy(k); });
  EXPECT_EQ(Call([&] { return ShowNext(k, v); }), k);
  EXPECT_EQ(destroyed, k);
  EXPECT_FALSE(rec.freedInCall);
  ASSERT_TRUE(kxw::PumpUntil([&] { return Gone(ring); }, 5000));
  EXPECT_EQ(ShowNext(k, v), 0);
}

// The same from inside the dump producer's wait for room, on the window's
// thread: the worker is held back by another thread holding the data lock
// until the handler lets it go and destroys the scope.
TEST_F(Lifetime, ScopeDestroyedFromInsideTheWaitForRoom) {
  Watchdog dog(20000, "destroy inside the wait for room");
  const int32_t k = Create(kDump);
  ASSERT_GT(k, 0);
  TMain_Form& f = Form(k);
  void* ring = f.FOsc.BeamBuf[0];
  // Holds the data lock on another thread until let go.
  struct Holder {
    HANDLE held = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE leave = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::thread t;
    explicit Holder(SlotLock& l) : t([this, &l] {
      kxw::Guard g(l);
      SetEvent(held);
      WaitForSingleObject(leave, 20000);
    }) { WaitForSingleObject(held, 5000); }
    void Let() { SetEvent(leave); if (t.joinable()) t.join(); }
    ~Holder() { Let(); CloseHandle(held); CloseHandle(leave); }
  } holder(*Slots.SlotDataLock[k]);
  const double v[3] = {1, 2, 3};
  for (int i = 0; i < f.FDumpCapacity - 1; ++i) ASSERT_EQ(ShowNext(k, v), k);
  ASSERT_EQ(Queued(f), f.FDumpCapacity - 1);
  f.FOsc.EventsProcDivider = 1;   // the full ring's wait now runs the pacing
  int32_t destroyed = -1;
  Later::Post([&] {
    holder.Let();
    destroyed = ScopeDestroy(k);
  });
  EXPECT_EQ(Call([&] { return ShowNext(k, v); }), k);
  EXPECT_EQ(destroyed, k);
  EXPECT_FALSE(rec.freedInCall);
  ASSERT_TRUE(kxw::PumpUntil([&] { return Gone(ring); }, 5000));
}

namespace {

HANDLE gParked, gResume;
std::atomic<bool> gParkNext{false};

void ParkOnce(int32_t) {
  if (!gParkNext.exchange(false)) return;
  SetEvent(gParked);
  WaitForSingleObject(gResume, 10000);
}

}  // namespace

// A getter on another thread looks at the slot, is held there while its
// scope is destroyed, the slot given to a new scope and the old window freed,
// and only then takes the lock: it must not read the freed window.
TEST_F(Lifetime, GetterHeldBetweenItsLookAndTheLockNeverReadsAFreedWindow) {
  Watchdog dog(20000, "the parked getter");
  const int32_t k = Create(kDirect);
  ASSERT_GT(k, 0);
  ASSERT_EQ(ScopeSetCellPixelSize(k, 17), k);
  ASSERT_EQ(ScopeGetCellPixelSize(k), 17);
  void* oldRing = Form(k).FOsc.BeamBuf[0];
  gParked = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  gResume = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  SlotGuardPause = &ParkOnce;
  gParkNext = true;
  std::atomic<int32_t> answer{-1};
  std::thread getter([&] { answer = ScopeGetCellPixelSize(k); });
  ASSERT_EQ(WaitForSingleObject(gParked, 5000), WAIT_OBJECT_0);
  EXPECT_EQ(ScopeDestroy(k), k);
  ASSERT_EQ(Create(kDirect), k);   // made while the old window lives: another address
  ASSERT_EQ(ScopeSetCellPixelSize(k, 23), k);
  ASSERT_TRUE(kxw::PumpUntil([&] { return Gone(oldRing); }, 5000));
  SetEvent(gResume);
  getter.join();
  SlotGuardPause = nullptr;
  CloseHandle(gParked);
  CloseHandle(gResume);
  // The scope it looked at is gone (0), or it reads the slot's new scope.
  EXPECT_TRUE(answer == 0 || answer == 23) << answer;
}

// Message boxes wait for a person: while one is up, the thread that asked
// holds no lock of the slot table, and another thread gets the data lock.
TEST_F(Lifetime, MessageBoxesRunWithoutTheLocks) {
  Watchdog dog(20000, "the message box under a lock");
  struct Seen { bool libLock, dataLock, otherThreadGotIn; };
  std::vector<Seen> seen;
  int32_t k = 0;
  std::thread other;
  std::atomic<bool> in{false};
  kxw::ScopedModalHandler look([&](kxw::ModalRequest&) {
    Seen s{Slots.LibLock->HeldByCaller(), false, false};
    if (k > 0) {
      s.dataLock = Slots.SlotDataLock[k]->HeldByCaller();
      other = std::thread([&] { ScopeGetCellPixelSize(k); in = true; });
      for (int i = 0; i < 200 && !in; ++i) Sleep(10);
      s.otherThreadGotIn = in;
    }
    seen.push_back(s);
    return IDOK;
  });
  // The two warnings of scope creation, shown at the minimum size.
  struct Failing : IBlockAllocator {
    void* Alloc(size_t) override { return nullptr; }
    bool Free(void* p) override { return GlobalFree(p) == nullptr; }
  } failing;
  TMain_Form::RingAllocator = &failing;
  EXPECT_EQ(Create(kDirect), -1);
  TMain_Form::RingAllocator = &rec;
  ASSERT_EQ(seen.size(), 2u);
  for (const Seen& s : seen) EXPECT_FALSE(s.libLock);
  // A control's handler, inside its data lock, finds no signal in an empty ring.
  seen.clear();
  k = Create(kDirect);
  ASSERT_GT(k, 0);
  {
    kxw::Guard inside(*Slots.SlotDataLock[k]);
    Form(k).BtnFindSignalClick();
    EXPECT_TRUE(Slots.SlotDataLock[k]->HeldByCaller());   // held again afterwards
  }
  if (other.joinable()) other.join();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FALSE(seen[0].dataLock);
  EXPECT_TRUE(seen[0].otherThreadGotIn);
}
