#include "window/ring_alloc.h"

const char* const kSampleRingWarning =
    "Error of memory allocation.\r\rTo avoid this error in the future You can reduse\r"
    "value of \"BfrSmplSize\" field in the INI file.\r\r"
    "Current size of buffer is adjusted to minimum - 2048 samples.";
const char* const kDumpRingWarning =
    "Error of memory allocation.\r\rTo avoid this error in the future You can reduse\r"
    "value of \"ScopeInputDumpSize\" field in the INI file.\r\r"
    "Current size of dumping buffer is adjusted to minimum - 1000 samples.";

namespace {

// Bytes of n elements, or 0 when that does not fit a size_t.
size_t Bytes(int64_t n, size_t elem) {
  if (n <= 0) return 0;
  const unsigned long long b = static_cast<unsigned long long>(n) * elem;
  return b > static_cast<unsigned long long>(SIZE_MAX) ? 0 : static_cast<size_t>(b);
}

void* AllocOrNull(IBlockAllocator& a, size_t bytes) { return bytes ? a.Alloc(bytes) : nullptr; }

void ClearRefs(TOscilloscope& R) {
  R.BeamBuf[0] = R.BeamBuf[1] = R.BeamBuf[2] = nullptr;
  R.SerialBuf = nullptr;
}

bool TryOnce(TOscilloscope& R, IBlockAllocator& a) {
  R.BufAllocLen = R.BfrSmplSize + 32;
  R.BuffersAllocated = true;
  ClearRefs(R);
  const size_t valueBytes = Bytes(R.BufAllocLen, R.BuffersRecordType ? 8 : 4);
  if (!(R.BeamBuf[0] = AllocOrNull(a, valueBytes))) return false;
  if (R.CreateSecondBeam && !(R.BeamBuf[1] = AllocOrNull(a, valueBytes))) return false;
  if (R.CreateThirdBeam && !(R.BeamBuf[2] = AllocOrNull(a, valueBytes))) return false;
  R.SerialBuf = static_cast<int32_t*>(AllocOrNull(a, Bytes(R.BufAllocLen, 4)));
  return R.SerialBuf != nullptr;
}

}  // namespace

void* FreeSampleRings(TOscilloscope& R, IBlockAllocator& a) {
  if (!R.BuffersAllocated) return nullptr;
  void* failed = nullptr;
  auto release = [&](void* p) { if (p && !a.Free(p)) failed = p; };
  release(R.BeamBuf[0]);
  if (R.CreateSecondBeam) release(R.BeamBuf[1]);
  if (R.CreateThirdBeam) release(R.BeamBuf[2]);
  release(R.SerialBuf);
  return failed;
}

bool AllocSampleRings(TOscilloscope& R, IBlockAllocator& a, const WarnFn& warn) {
  for (;;) {
    if (TryOnce(R, a)) return true;
    FreeSampleRings(R, a);
    ClearRefs(R);
    const bool wasAboveMinimum = R.BfrSmplSize > kMinRingSamples;
    R.BfrSmplSize = kMinRingSamples;
    if (warn) warn();
    if (!wasAboveMinimum) return false;
  }
}

void* AllocDumpRing(int32_t& capacity, size_t recordBytes, IBlockAllocator& a, const WarnFn& warn) {
  for (;;) {
    if (void* p = AllocOrNull(a, Bytes(static_cast<int64_t>(capacity) + kDumpRingSpare, recordBytes)))
      return p;
    const bool wasAboveMinimum = capacity > kMinDumpRecords;
    capacity = kMinDumpRecords;
    if (warn) warn();
    if (!wasAboveMinimum) return nullptr;
  }
}
