// The whole state of one scope's engine, one plain record held inline by the
// scope window. It has no operations of its own: the Osc... routines take it
// as their first argument, and the window, settings and library code read and
// write its fields directly. A new record is all zero; OscInitRecord
// (engine/osc_init.h) gives it the engine's starting values.
//
// Contents:
//   TSignedPair<T>   two values indexed -1 and +1 (the polyline buffer pair)
//   TOscHistEntry    one beam's part of one zoom step
//   TOscHistory      the zoom-undo ring
//   TOscTraceBuf     the two polyline buffers of one beam
//   TOscilloscope    the record, fields in their fixed order and widths
//   constants        empty markers, limits
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/ports.h"

// Serial value meaning "no sample here".
constexpr int32_t kNoSerial = static_cast<int32_t>(0x80000003u);
// Last serial before the counter starts again at 1.
constexpr int32_t kMaxSerial = 2147483640;
// Column value meaning "nothing plotted in this column".
constexpr double kEmptyColumn = -1999999999.0;
// Per-column records: column index c = x - 4, 0..kMaxColumns - 1.
constexpr int kMaxColumns = 5121;
// Points per polyline buffer (grid, traces, scratch).
constexpr int kMaxPoints = 8192;
// The traces are drawn in pieces of at most this many points per beam, by
// the add-sample step (its flush threshold) and by the replot alike.
constexpr int32_t kTracePiece = 8000;
// Left margin of the traces in pixels.
constexpr int kTraceMargin = 4;
// Room for history capacities up to 23.
constexpr int kHistSlots = 25;

// Two values indexed by -1 and +1, as CurBuf and OtherBuf address them.
template <typename T>
struct TSignedPair {
  T v[2];
  T& operator[](int32_t k) { return v[k > 0]; }
  const T& operator[](int32_t k) const { return v[k > 0]; }
};

struct TOscHistEntry {
  double ZeroY;
  double SweepX;
  int32_t HorIdx;
  int32_t VertIdx;
};

struct TOscHistory {
  TOscHistEntry HistEntries[3][kHistSlots];
  TOscHistEntry HistPop1;
  TOscHistEntry HistPush1;
  TOscHistEntry HistPop2;
  TOscHistEntry HistPush2;
  int32_t HistCapacity;
  int32_t HistRead;
  int32_t HistWrite;
};

struct TOscTraceBuf {
  TPoint PointsA[kMaxPoints];        // buffer -1
  TPoint PointsB[kMaxPoints];        // buffer +1
  TSignedPair<TPoint*> Points;       // Points[-1] = PointsA, Points[+1] = PointsB
};

// Fixed-size text owned by the record (no allocation, zero means empty).
constexpr int kFontNameLen = 64;
constexpr int kReadoutLen = 64;

struct TOscilloscope {
  // --- Counters, options and flags -----------------------------------------
  double ScreenSamples;
  int32_t AutoSweepCount;
  int32_t ScopeAutoSweepDivider;
  bool ScopeAutoSweep;
  bool ScopeShowAutoSweep;
  bool ShowHexCheckBox;
  int8_t TriggerEnable;                // 1 rising, -1 falling, 0 off
  uint8_t TriggerSource;               // 0..2 beams, 3 external input
  int32_t EventsProcDivider;
  int32_t EventsProcCount;
  int32_t FlushThreshold;
  bool SpreadViewTiming;
  std::atomic<bool> Stopped;           // read without the lock by the tick and intake
  bool CreateSecondBeam;
  bool CreateThirdBeam;
  uint8_t BuffersRecordType;           // 1 double rings, 0 single rings
  int32_t BufAllocLen;
  int32_t BfrSmplSize;
  bool BuffersAllocated;
  bool Flushing;
  int32_t DigitHeight;
  char VrulFontName[kFontNameLen];
  int32_t VrulFontSize;
  uint8_t VrulFontStyle;
  int16_t VertScaleIdx[3];
  uint8_t ActiveLn;                    // 0..2, or 3 = all beams
  bool MouseEnabled;
  std::atomic<bool> Busy;              // read without the lock by the tick and intake
  bool InAddSample;
  uint8_t FindSignalBeam;

  // --- References to the window's controls and drawing surfaces ------------
  IButton* PBtnOldScale;
  IPaintBox* POscPaintBox;
  IImage* POscVertScale;
  IUpDown* PUpDownHScale;
  IUpDown* PUpDownVScale;
  IEdit* PEditVol;
  ILabel* PLabelHG;
  ICanvas* PlotCanvas;
  ICanvas* RulerCanvas;

  // --- Geometry, colours and scales ----------------------------------------
  int32_t ScreenWidth;
  int32_t ScreenHeight;
  TRect ScreenRect;
  TColor BackColor;
  TColor GridColor;
  TColor HorScaleColor;
  TColor BeamColor[3];
  TColor ZeroLineColor;
  TColor VrulGenFontColor;
  int32_t PenWidth;
  bool ShowOscJaggies;
  bool ShowOscHexVal;
  double PixPerUnit[3];
  double PixPerSample;
  double BeamVertScale[3];
  int32_t GridCellPixelsSize;
  double TimeSamplesPerCell;
  int32_t HorCellPixels;
  double ZeroY[3];
  double BeamVertOffset[3];

  // --- Sweep and trigger (first part) --------------------------------------
  int32_t SweepCol;
  int32_t LastY[3];
  double SweepX;
  int32_t ScreenFirstSerial;
  int32_t ReplotShift;
  double ExtrnValue;
  double ExtrnPrev;
  double PrevValue[3];

  // --- Scale history and columns -------------------------------------------
  TOscHistory History;
  int32_t ShownCount;
  double ColValue[3][kMaxColumns];
  int32_t ColSerial[kMaxColumns];

  // --- Sweep and trigger (second part) -------------------------------------
  double ActiveTriggerLevel;
  double SourceTriggerLevel[4];

  // --- More references to the window's controls ----------------------------
  ICheckBox* PCheckManStart;
  ICheckBox* PChkHex;
  ICheckBox* PChckAutoSweep;
  IMemo* PMemoClipBrd;
  ICheckBox* PCheckBoxDig;

  // --- Sweep state, mouse and selection ------------------------------------
  bool WaitTrigger;
  bool Armed;
  bool SweepEnded;
  bool MouseLeftDown;
  bool MouseRightDown;
  int32_t SelStart;
  int32_t SelEnd;
  int32_t SelAnchor;
  int32_t SelLastX;
  TRect SelRect;
  TRect ZoomRect;

  // --- Point buffers -------------------------------------------------------
  TPoint GridPts[kMaxPoints];
  int32_t GridPtCount;
  TOscTraceBuf Traces[3];
  TSignedPair<int32_t> TraceCount[3];  // index of the last point; 0 = empty
  TPoint ScratchPts[kMaxPoints];
  int32_t CurBuf;                      // -1 or +1
  int32_t OtherBuf;                    // always -CurBuf
  bool FlushedInPieces;
  bool ScopePolylineOptimize;

  // --- References to the window's timers -----------------------------------
  ITimer* PTimerOscStart;
  ITimer* PTimerEdVl;
  ITimer* PTimerWE;

  // --- Drawing counters, applied scales and remaining state ----------------
  int32_t GridRefreshCount;
  int32_t GridRefreshDivider;
  int32_t LastSerial;
  int32_t VertIdxApplied[3];
  int32_t HorIdxApplied;
  int32_t SavedRop2;
  TColor SavedPenColor;
  uint8_t SavedPenStyle;
  bool ShowSecondBeam;
  bool ShowThirdBeam;
  bool ReplotEnabled;
  uint8_t ReadoutBeam;
  int32_t TrigHoldOffSmplsNum;
  int32_t HoldOffCount;

  // --- Sample ring ---------------------------------------------------------
  void* BeamBuf[3];                    // double* or float* per BuffersRecordType
  int32_t* SerialBuf;
  int32_t BufCapacity;
  int32_t BufRead;
  int32_t BufWrite;
  int32_t SerialCounter;
  int32_t CurSerial;
  double AddValue1;
  double GetValue1;
  double AddValue2;
  double GetValue2;
  int32_t SlotNo;
  char ReadoutText[kReadoutLen];

  // --- Reach into the window and slot (data lock, active flag, messages) ---
  IOscHost* Host;
};

static_assert(sizeof(bool) == 1, "Boolean fields are one byte");
static_assert(sizeof(std::atomic<bool>) == 1, "atomic flags are one byte");
