// Sample ring with serial numbers, the scale series and the zoom-undo history.
//
//   OscBufInit, OscBufCount, OscBufAdd, OscBufGet, OscBufFind   sample ring
//   OscScaleTab, OscScaleIndex                                  scale series
//   OscHistInit, OscHistCount, OscHistPush, OscHistPop          scale history
#pragma once

#include <cstdint>

#include "engine/osc_state.h"

// Empties the ring: every slot zero, every serial "none", serials restart at 1.
void OscBufInit(TOscilloscope& R, int32_t Capacity);
// Samples held, 0..BufCapacity. Inline: the add-sample step reads it per sample.
inline int32_t OscBufCount(const TOscilloscope& R) {
  const int32_t n = R.BufWrite - R.BufRead;
  return n >= 0 ? n : n + R.BufCapacity + 1;
}
// Stores Value0 with AddValue1/AddValue2 under the next serial; a full ring
// drops its oldest sample.
void OscBufAdd(TOscilloscope& R, double Value0);
// Beam 0's value at 1-based position Pos from the oldest sample; sets
// CurSerial, GetValue1, GetValue2.
double OscBufGet(TOscilloscope& R, int32_t Pos);
// Position of the sample with that serial, or 0; constant time.
int32_t OscBufFind(const TOscilloscope& R, int32_t Serial);

constexpr int kScaleMin = -23;
constexpr int kScaleMax = 23;
constexpr int kHorScaleMin = -9;
constexpr int kHorScaleMax = 7;

// OscScaleTab(i), i in -23..23: m * 10^floor(i/3), m = 1, 2, 4 by i mod 3.
// A scale of step i is 20 / OscScaleTab(i) units or samples per grid cell.
double OscScaleTab(int32_t i);
// 20 / OscScaleTab(i): units (or samples) per cell of step i.
inline double OscStepScale(int32_t i) { return 20.0 / OscScaleTab(i); }
// The step whose scale lies nearest to |X| in ratio; ties to the lower step.
int32_t OscScaleIndex(double X);

// Zoom steps the scale history keeps.
constexpr uint16_t kHistCapacity = 16;

void OscHistInit(TOscHistory& H, uint16_t Capacity);
int32_t OscHistCount(const TOscHistory& H);
// Pushes Entry0 with HistPush1/HistPush2 as one step; drops the oldest when full.
void OscHistPush(TOscHistory& H, const TOscHistEntry& Entry0);
// Pops the newest step into Entry0, HistPop1, HistPop2; nothing when empty.
void OscHistPop(TOscHistory& H, TOscHistEntry& Entry0);
