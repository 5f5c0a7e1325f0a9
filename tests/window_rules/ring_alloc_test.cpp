/*
 * Runs the ring allocation against an allocator that logs each request and refuses the ones a test
 * picks, so running out of memory can be played through without using it up. The sample ring tests
 * fill a bare scope record, allocate, and compare the log, the blocks still held and the record's
 * fields; the dump ring test passes only a capacity.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "window/ring_alloc.h"

namespace {

// Hands out heap blocks and fails the allocations the test names.
struct ScriptedAllocator : IBlockAllocator {
  std::vector<size_t> requests;
  std::vector<bool> fail;              // per request, in turn; then succeed
  std::map<void*, size_t> live;
  bool failFree = false;
  void* Alloc(size_t bytes) override {
    const size_t i = requests.size();
    // Logged before any refusal, so refused requests count too and the index stays in step with
    // the script.
    requests.push_back(bytes);
    if (i < fail.size() && fail[i]) return nullptr;
    void* p = ::operator new(bytes);
    live[p] = bytes;
    return p;
  }
  bool Free(void* p) override {
    // A block whose release is refused stays in live, and the destructor returns it to the heap.
    if (failFree) return false;
    live.erase(p);
    ::operator delete(p);
    return true;
  }
  ~ScriptedAllocator() override { for (auto& b : live) ::operator delete(b.first); }
};

std::unique_ptr<TOscilloscope> Record(int32_t size, bool doubles, bool b1, bool b2) {
  std::unique_ptr<TOscilloscope> r(new TOscilloscope());
  r->BfrSmplSize = size;
  r->BuffersRecordType = doubles;
  r->CreateSecondBeam = b1;
  r->CreateThirdBeam = b2;
  return r;
}

}  // namespace

TEST(RingAlloc, SizesOfTheRings) {
  // 32000 + 32 = 32032 entries: 256256 bytes at 8 bytes each, 128128 at 4. The last ring requested
  // has 4-byte entries in both modes.
  struct { bool doubles; size_t value; } cases[] = {{true, 256256}, {false, 128128}};
  for (auto c : cases) {
    ScriptedAllocator a;
    auto R = Record(32000, c.doubles, true, true);
    ASSERT_TRUE(AllocSampleRings(*R, a, nullptr));
    EXPECT_EQ(a.requests, (std::vector<size_t>{c.value, c.value, c.value, 128128}));
    EXPECT_EQ(R->BufAllocLen, 32032);
    EXPECT_TRUE(R->BuffersAllocated);
    EXPECT_EQ(FreeSampleRings(*R, a), nullptr);
    EXPECT_TRUE(a.live.empty());
  }
  ScriptedAllocator a;
  auto R = Record(100, true, false, true);
  ASSERT_TRUE(AllocSampleRings(*R, a, nullptr));
  EXPECT_EQ(R->BeamBuf[1], nullptr);
  EXPECT_EQ(a.requests.size(), 3u);
}

TEST(RingAlloc, FailureDropsToMinimumWithOneWarning) {
  ScriptedAllocator a;
  a.fail = {false, true};              // beam 1's ring fails once
  auto R = Record(32000, true, true, false);
  int warnings = 0;
  ASSERT_TRUE(AllocSampleRings(*R, a, [&] { ++warnings; }));
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(R->BfrSmplSize, 2048);
  EXPECT_EQ(R->BufAllocLen, 2080);
  EXPECT_EQ(a.live.size(), 3u);        // the first attempt's block was given back
}

TEST(RingAlloc, FailureAtMinimumGivesUpWithNullReferences) {
  for (int32_t size : {32000, 2048}) {
    ScriptedAllocator a;
    // Enough refusals for both rounds: from 32000 there is a warning at that size and another at
    // the minimum, from 2048 just one.
    a.fail.assign(20, true);
    auto R = Record(size, true, true, true);
    int warnings = 0;
    EXPECT_FALSE(AllocSampleRings(*R, a, [&] { ++warnings; }));
    EXPECT_EQ(warnings, size > 2048 ? 2 : 1);
    for (auto* p : R->BeamBuf) EXPECT_EQ(p, nullptr);
    EXPECT_EQ(R->SerialBuf, nullptr);
    EXPECT_EQ(FreeSampleRings(*R, a), nullptr);   // nothing released twice
  }
}

TEST(RingAlloc, ReleaseFailureIsReported) {
  ScriptedAllocator a;
  auto R = Record(10, true, false, false);
  ASSERT_TRUE(AllocSampleRings(*R, a, nullptr));
  // Set only now, so that the rings themselves are allocated normally.
  a.failFree = true;
  EXPECT_EQ(FreeSampleRings(*R, a), R->SerialBuf);
}

TEST(RingAlloc, DumpRing) {
  ScriptedAllocator a;
  int32_t cap = 32000;
  void* p = AllocDumpRing(cap, 32, a, nullptr);
  ASSERT_NE(p, nullptr);
  // (32000 + 16) * 32 = 1024512, room for 16 records more than the capacity.
  EXPECT_EQ(a.requests.back(), 1024512u);
  ScriptedAllocator b;
  b.fail = {true};
  int warnings = 0;
  cap = 67000000;
  ASSERT_NE(AllocDumpRing(cap, 32, b, [&] { ++warnings; }), nullptr);
  // The refused request is only logged, so no block of about 2 GB is taken; the retry drops to
  // 1000 records and writes that back to cap.
  EXPECT_EQ(b.requests.front(), 2144000512u);
  EXPECT_EQ(cap, 1000);
  EXPECT_EQ(warnings, 1);
  ScriptedAllocator c;
  c.fail = {true, true};
  cap = 1000;
  EXPECT_EQ(AllocDumpRing(cap, 32, c, [&] { ++warnings; }), nullptr);
  // At 1000 there is no smaller capacity to fall back to, so a refusal ends it without a second
  // request.
  EXPECT_EQ(c.requests.size(), 1u);
}
