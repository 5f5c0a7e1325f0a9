// The exported functions of Kalvitrex.dll, with the Windows API calling
// convention; ordinals in Kalvitrex.def. Which thread may call which, and the
// locks they take: window/slot_table.h.
#pragma once

#include <cstdint>

// Used for the definitions in exports_config.cpp as well, so linkage and calling convention match;
// extern "C" also rules out overloads.
#define KX_EXPORT extern "C" int32_t __stdcall

KX_EXPORT AtOpenLib(int32_t reserved);
KX_EXPORT ScopeCreate(int32_t reserved, const char* iniFileName, const char* sectionSuffix);
KX_EXPORT ScopeDestroy(int32_t k);
KX_EXPORT ScopeShow(int32_t k);
KX_EXPORT ScopeHide(int32_t k);
KX_EXPORT ScopeCleanBuffers(int32_t k);
KX_EXPORT QuickUpDate(int32_t k);
KX_EXPORT ShowNext(int32_t k, const double* values);
KX_EXPORT ExternalNext(int32_t k, const double* value);

// Configuration: getters may come from any thread, setters from the window's.
#define KX_EXPORT_DOUBLE extern "C" double __stdcall

KX_EXPORT ScopeGetFormLeft(int32_t k);
KX_EXPORT ScopeGetFormTop(int32_t k);
KX_EXPORT ScopeGetFormWidth(int32_t k);
KX_EXPORT ScopeGetFormHeight(int32_t k);
KX_EXPORT ScopeGetScreenWidth(int32_t k);
KX_EXPORT ScopeGetScreenHeight(int32_t k);
KX_EXPORT ScopeGetCellPixelSize(int32_t k);
KX_EXPORT_DOUBLE ScopeGetCellSampleSize(int32_t k);
// Answers 0 for an invalid scope, 1 with the strip hidden, 2 with it shown, so other exports use
// it as their validity test.
KX_EXPORT ScopeGetPanelState(int32_t k);
KX_EXPORT_DOUBLE ScopeGetAmpScale(int32_t k, int32_t beam);
// Worked back from the zero line: middle row 200, ZeroY 150 and 10 pixels per unit give 5. An
// invalid scope or beam gives 0.0 too.
KX_EXPORT_DOUBLE ScopeGetAmpOffset(int32_t k, int32_t beam);
KX_EXPORT_DOUBLE ScopeGetTriggerLevel(int32_t k, int32_t source);
KX_EXPORT ScopeGetTriggerSourse(int32_t k);
KX_EXPORT ScopeGetActiveTriggerEdge(int32_t k);
KX_EXPORT ScopeGetTrigHoldOffSmplsNum(int32_t k);

// Takes 0 for hidden, anything else for shown: one less than the getter's answer, whose 1 passed
// back unchanged would show a hidden strip.
KX_EXPORT ScopeSetPanelState(int32_t k, int32_t state);
KX_EXPORT ScopeSetFormPos(int32_t k, int32_t left, int32_t top);
KX_EXPORT ScopeSetFormSize(int32_t k, int32_t width, int32_t height);
KX_EXPORT ScopeSetCellPixelSize(int32_t k, int32_t pixels);
KX_EXPORT ScopeSetCellSampleSize(int32_t k, double samples);
KX_EXPORT ScopeSetCaption(int32_t k, const char* text);
KX_EXPORT ScopeSetAmpScale(int32_t k, int32_t beam, double scale);
KX_EXPORT ScopeSetAmpOffset(int32_t k, int32_t beam, double offset);
// Stores the level for any valid source; the active level and the edit follow only if that source
// is selected.
KX_EXPORT ScopeSetTriggerLevel(int32_t k, int32_t source, double level);
KX_EXPORT ScopeSetTriggerSourse(int32_t k, int32_t source);
KX_EXPORT ScopeSetActiveTriggerEdge(int32_t k, int32_t edge);
// Out-of-range counts are clamped, not refused: -5 becomes 0.
KX_EXPORT ScopeSetTrigHoldOffSmplsNum(int32_t k, int32_t samples);
