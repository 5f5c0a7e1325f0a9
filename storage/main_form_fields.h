// The scope window's own fields, in one portable record that the Win32
// TMain_Form holds. It lives below the window so that the settings code and
// its tests reach the fields without any window header.
//
// Contents:
//   TDumpSample       one record of the input ring
//   TFormStyle        normal or stay-on-top
//   TMainFormFields   the fields, in their fixed order
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/osc_state.h"
#include "storage/rtfile.h"
#include "storage/scope_sets.h"

// One queued sample of the dump path: 32 bytes.
struct TDumpSample {
  double Beam0;
  double Beam1;
  double Beam2;
  double External;
};
static_assert(sizeof(TDumpSample) == 32, "input-ring records are 32 bytes");

enum class TFormStyle : uint8_t { fsNormal, fsStayOnTop };

// Large (the engine record and two file buffers): allocate it on the heap,
// value-initialised, so every field starts at zero.
struct TMainFormFields {
  int32_t FRulerDragY = 0;
  bool FRulerDragLeft = false;
  bool FRulerDragRight = false;
  int32_t FSlotNo = 0;                 // written with FOsc.SlotNo; read by the worker
  bool FShowTriggerControls = false;
  double FLineValues[3] = {};
  std::string FStartDir;               // current directory at initialisation
  bool FReading = false;
  std::atomic<bool> FReadPaused{false};   // ScopeDestroy sets it to end a running replay
  TOscilloscope FOsc{};
  T_RTFile FReader;
  T_RTFile FWriter;
  std::string FReadFileName;
  std::string FReadLine;
  int32_t FReadLineCount = 0;
  std::string FIniFileName;
  std::string FIniSectionSuffix;       // empty: no suffix
  TScopeSets FSets;
  std::string FCaptionText;            // the window caption is three blanks and this
  std::atomic<bool> FYieldRequested{false};   // read by the sample paths on other threads
  bool FApplyPlacement = false;
  TFormStyle FScopeStayOnTop = TFormStyle::fsNormal;
  int32_t FScopeFormTop = 0;
  int32_t FScopeFormLeft = 0;
  int32_t FScopeFormHeight = 0;
  int32_t FScopeFormWidth = 0;
  bool FScopeShowHints = false;
  bool FDumpMode = false;
  int32_t FDumpCapacity = 0;           // input-ring capacity in records
  TDumpSample* FDumpRing = nullptr;
  // The producer and the worker run on different threads. Each index has a
  // cache line of its own: the writer of one index would otherwise take the
  // line from the reader of the other on every record.
  char FDumpPadBefore[64] = {};
  std::atomic<int32_t> FDumpWriteIndex{0};
  char FDumpPadBetween[64] = {};
  std::atomic<int32_t> FDumpReadIndex{0};
  char FDumpPadAfter[64] = {};
  int32_t FDumpReadSeen = 0;           // the producer's last look at FDumpReadIndex
  double FPendingExternal = 0;
  std::atomic<bool> FQuickUpdatePending{false};
};
