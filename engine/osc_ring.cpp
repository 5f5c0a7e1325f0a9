#include "engine/osc_ring.h"

#include <cmath>

// ===========================================================================
// Sample ring
// ===========================================================================

namespace {

// Stores v in slot s of ring r, as double or as single per the record type.
inline void PutValue(const TOscilloscope& R, void* r, int32_t s, double v) {
  if (R.BuffersRecordType == 0)
    static_cast<float*>(r)[s] = static_cast<float>(v);
  else
    static_cast<double*>(r)[s] = v;
}

inline double GetValue(const TOscilloscope& R, const void* r, int32_t s) {
  if (R.BuffersRecordType == 0) return static_cast<const float*>(r)[s];
  return static_cast<const double*>(r)[s];
}

inline bool HasRing(const TOscilloscope& R, int b) {
  if (b == 1) return R.CreateSecondBeam && R.BeamBuf[1];
  if (b == 2) return R.CreateThirdBeam && R.BeamBuf[2];
  return R.BeamBuf[0] != nullptr;
}

}  // namespace

void OscBufInit(TOscilloscope& R, int32_t Capacity) {
  R.AddValue1 = R.GetValue1 = R.AddValue2 = R.GetValue2 = 0;
  R.SerialCounter = 0;
  R.CurSerial = 0;
  R.BufCapacity = Capacity;
  R.BufRead = 1;
  R.BufWrite = 1;
  for (int b = 0; b < 3; ++b) {
    if (!HasRing(R, b)) continue;
    for (int32_t s = 0; s < R.BufAllocLen; ++s) PutValue(R, R.BeamBuf[b], s, 0.0);
  }
  if (R.SerialBuf)
    for (int32_t s = 0; s < R.BufAllocLen; ++s) R.SerialBuf[s] = kNoSerial;
}

void OscBufAdd(TOscilloscope& R, double Value0) {
  R.SerialCounter = R.SerialCounter >= kMaxSerial ? 1 : R.SerialCounter + 1;
  R.CurSerial = R.SerialCounter;
  const int32_t w = R.BufWrite;
  R.SerialBuf[w] = R.CurSerial;
  if (HasRing(R, 1)) PutValue(R, R.BeamBuf[1], w, R.AddValue1);
  if (HasRing(R, 2)) PutValue(R, R.BeamBuf[2], w, R.AddValue2);
  PutValue(R, R.BeamBuf[0], w, Value0);
  const int32_t wrap = R.BufCapacity + 1;
  R.BufWrite = w + 1 > wrap ? 1 : w + 1;
  // A selection mark never comes to point at a newer sample reusing its serial.
  if (R.CurSerial == R.SelStart || R.CurSerial == R.SelEnd) R.SelStart = R.SelEnd = 0;
  if (R.BufRead == R.BufWrite) R.BufRead = R.BufRead + 1 > wrap ? 1 : R.BufRead + 1;
}

double OscBufGet(TOscilloscope& R, int32_t Pos) {
  int32_t s = Pos + R.BufRead - 1;
  if (s > R.BufCapacity + 1) s -= R.BufCapacity + 1;
  if (s < 0) s = 1;
  R.CurSerial = R.SerialBuf[s];
  R.GetValue1 = HasRing(R, 1) ? GetValue(R, R.BeamBuf[1], s) : 0.0;
  R.GetValue2 = HasRing(R, 2) ? GetValue(R, R.BeamBuf[2], s) : 0.0;
  return GetValue(R, R.BeamBuf[0], s);
}

int32_t OscBufFind(const TOscilloscope& R, int32_t Serial) {
  if (!R.SerialBuf) return 0;
  // Distance from the oldest sample in the serial cycle, wrapping as int32.
  int32_t d = static_cast<int32_t>(static_cast<uint32_t>(Serial) -
                                   static_cast<uint32_t>(R.SerialBuf[R.BufRead]));
  if (d < 0) d = static_cast<int32_t>(static_cast<int64_t>(d) + kMaxSerial);
  const int64_t p = static_cast<int64_t>(d) + 1;
  int64_t s = static_cast<int64_t>(R.BufRead) - 1 + p;
  if (s < -2147483647LL || s > 2147483646LL) return 0;
  const int64_t wrap = static_cast<int64_t>(R.BufCapacity) + 1;
  if (s > wrap) s -= wrap;
  if (s < 0 || s > wrap) return 0;
  return R.SerialBuf[s] == Serial ? static_cast<int32_t>(p) : 0;
}

// ===========================================================================
// Scale series
// ===========================================================================

namespace {

// The doubles nearest to m * 10^e; built from exact decimal literals so that
// each element is correctly rounded.
constexpr double kScaleTab[47] = {
    2e-8, 4e-8, 1e-7, 2e-7, 4e-7, 1e-6, 2e-6, 4e-6, 1e-5, 2e-5, 4e-5, 1e-4,
    2e-4, 4e-4, 1e-3, 2e-3, 4e-3, 1e-2, 2e-2, 4e-2, 1e-1, 2e-1, 4e-1, 1.0,
    2.0,  4.0,  1e1,  2e1,  4e1,  1e2,  2e2,  4e2,  1e3,  2e3,  4e3,  1e4,
    2e4,  4e4,  1e5,  2e5,  4e5,  1e6,  2e6,  4e6,  1e7,  2e7,  4e7};

}  // namespace

double OscScaleTab(int32_t i) {
  if (i < kScaleMin) i = kScaleMin;
  if (i > kScaleMax) i = kScaleMax;
  return kScaleTab[i - kScaleMin];
}

int32_t OscScaleIndex(double X) {
  const double a = std::fabs(X);
  // Zero is equally far from every step, and NaN from none: the first step.
  if (!(a > 0)) return kScaleMin;
  // Between two neighbouring scales s1 > s2 the ratio measure |1 - a / s|
  // changes sides at their harmonic mean, which goes to the larger scale.
  // Walking the boundaries gives the same steps as comparing the measures,
  // also where the measures themselves round to 1 (values far below the
  // finest scale belong to it).
  int32_t k = kScaleMin;
  while (k < kScaleMax) {
    const double s1 = OscStepScale(k), s2 = OscStepScale(k + 1);
    if (a >= 2 * s1 * s2 / (s1 + s2)) break;
    ++k;
  }
  return k;
}

// ===========================================================================
// Scale history
// ===========================================================================

void OscHistInit(TOscHistory& H, uint16_t Capacity) {
  if (Capacity > kHistSlots - 2) Capacity = kHistSlots - 2;
  H.HistCapacity = Capacity;
  H.HistRead = 1;
  H.HistWrite = 1;
}

int32_t OscHistCount(const TOscHistory& H) {
  int32_t n = H.HistWrite - H.HistRead;
  return n >= 0 ? n : n + H.HistCapacity + 1;
}

void OscHistPush(TOscHistory& H, const TOscHistEntry& Entry0) {
  const int32_t w = H.HistWrite;
  H.HistEntries[0][w] = Entry0;
  H.HistEntries[1][w] = H.HistPush1;
  H.HistEntries[2][w] = H.HistPush2;
  const int32_t wrap = H.HistCapacity + 1;
  H.HistWrite = w + 1 > wrap ? 1 : w + 1;
  if (H.HistRead == H.HistWrite) H.HistRead = H.HistRead + 1 > wrap ? 1 : H.HistRead + 1;
}

void OscHistPop(TOscHistory& H, TOscHistEntry& Entry0) {
  if (OscHistCount(H) == 0) return;
  H.HistWrite = H.HistWrite - 1 < 1 ? H.HistCapacity + 1 : H.HistWrite - 1;
  Entry0 = H.HistEntries[0][H.HistWrite];
  H.HistPop1 = H.HistEntries[1][H.HistWrite];
  H.HistPop2 = H.HistEntries[2][H.HistWrite];
}
