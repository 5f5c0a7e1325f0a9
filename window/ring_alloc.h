// Allocation of a scope's sample rings and input ring as separate fixed
// blocks, with the drop to the minimum size and its warnings after a failure.
// The allocator is a port, so tests can make any allocation fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/osc_state.h"

class IBlockAllocator {
 public:
  virtual ~IBlockAllocator() = default;
  // A fixed block of `bytes`, or null.
  virtual void* Alloc(size_t bytes) = 0;
  // Releases a block; false when the release failed.
  virtual bool Free(void* block) = 0;
};

constexpr int32_t kMinRingSamples = 2048;
constexpr int32_t kMinDumpRecords = 1000;
constexpr int32_t kDumpRingSpare = 16;        // records allocated beyond the capacity

// Warning texts of a failed allocation (\r is one carriage return).
extern const char* const kSampleRingWarning;
extern const char* const kDumpRingWarning;
// The caption of both warnings: the scope's caption text followed by this.
constexpr const char* kWarningCaptionSuffix = ".  WARNING!";

using WarnFn = std::function<void()>;

// Allocates BeamBuf[0], BeamBuf[1] and BeamBuf[2] as created, and SerialBuf,
// for BfrSmplSize + 32 elements; on a failure releases what it got, warns,
// drops BfrSmplSize to the minimum and tries again, unless it already was at
// (or below) the minimum. False when even that failed: every reference is then null.
bool AllocSampleRings(TOscilloscope& R, IBlockAllocator& a, const WarnFn& warn);

// Releases the rings when they were allocated; the last block whose release
// failed, or null. Leaves the references and BuffersAllocated as they are.
void* FreeSampleRings(TOscilloscope& R, IBlockAllocator& a);

// The input ring of (capacity + 16) records of recordBytes; the same drop to
// 1000 records after a failure. Null when even that failed.
void* AllocDumpRing(int32_t& capacity, size_t recordBytes, IBlockAllocator& a, const WarnFn& warn);
