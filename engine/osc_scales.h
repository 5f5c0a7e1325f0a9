// Scales, grid size and zoom: change how samples map to pixels and keep the
// picture consistent.
//
//   OscBeamSelected    whether the vertical steps apply to a beam
//   OscSetVertScales   apply vertical steps to the controlled beam(s)
//   OscSetHorScale     apply a horizontal step, keeping the sweep's samples
//   OscGridSize        grow, shrink or set the grid cell
//   OscResize          adopt the trace area's new size (no redraw)
//   OscSetJaggies      step drawing on or off
//   OscZoomRect        the steps that fit ZoomRect, with a history step
//   OscPrevScale       undo the newest zoom step
#pragma once

#include <cstdint>

#include "engine/osc_state.h"

constexpr int32_t kGridCellMin = 10;
constexpr int32_t kGridCellMax = 150;

// Whether the vertical scale routines apply beam b's step: the beam that
// ActiveLn selects, or every beam while it selects all.
inline bool OscBeamSelected(const TOscilloscope& R, int b) { return R.ActiveLn >= 3 || R.ActiveLn == b; }

void OscSetVertScales(TOscilloscope& R, int32_t I0, int32_t I1, int32_t I2);
void OscSetHorScale(TOscilloscope& R, int32_t I);
void OscGridSize(TOscilloscope& R, bool Up, int32_t NewSize);
void OscResize(TOscilloscope& R);
void OscSetJaggies(TOscilloscope& R, bool On);
void OscZoomRect(TOscilloscope& R);
void OscPrevScale(TOscilloscope& R);
