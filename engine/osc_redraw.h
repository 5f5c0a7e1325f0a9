// Redraw chain: rebuilds a scope's picture from its state.
//
//   OscSnapZeroLines    move the three zero lines onto the grid
//   OscDrawRuler        derive the pixel factors, draw the ruler and the scale label
//   OscReplot           redraw the current screen from the sample ring
//   OscRedraw           the redraw after a change of scale, size or offset:
//                       the steps of the chain that the change needs
//   OscReadoutRefresh   ask for the readout edit to be updated (coalesced)
//   OscGridRow          a row a whole number of cells from the centre row
//   OscRulerDecimals    digits after the point of the ruler texts for a scale
#pragma once

#include <cstdint>

#include "engine/osc_state.h"

void OscSnapZeroLines(TOscilloscope& R);
void OscDrawRuler(TOscilloscope& R);
void OscReplot(TOscilloscope& R);
void OscReadoutRefresh(TOscilloscope& R);

// The steps of the redraw chain, in the order OscRedraw takes them.
enum : uint32_t {
  kRedrawSnap = 1,      // OscSnapZeroLines
  kRedrawRuler = 2,     // OscDrawRuler
  kRedrawColumns = 4,   // OscClearColumns
  kRedrawGrid = 8,      // OscBuildGrid (a new cell or trace-area size)
  kRedrawScreen = 16,   // OscClearScreen
  kRedrawReplot = 32,   // OscReplot
};
// The traces again from the ring, in the present scales.
constexpr uint32_t kRedrawTraces = kRedrawScreen | kRedrawReplot;
// The same with the column records restarted (view or drawing changed).
constexpr uint32_t kRedrawView = kRedrawColumns | kRedrawTraces;
// After a change of scale or of a zero line: ruler and traces.
constexpr uint32_t kRedrawScale = kRedrawRuler | kRedrawView;
// The same with the zero lines put back on the grid first.
constexpr uint32_t kRedrawAll = kRedrawSnap | kRedrawScale;
// Runs the chosen steps in the chain's order; the trace area's canvas stays
// locked from the clearing of the screen to the end of the replot.
void OscRedraw(TOscilloscope& R, uint32_t steps);

// mid + Round(cells) * cell, formed in 64 bits with ties to even; the cell
// count is limited so that the sum never overflows. mid for a cell below 1.
double OscGridRow(int32_t mid, double cells, int32_t cell);

// The smallest k in 0..7 with unitsPerCell >= 10^-k, else 8.
int OscRulerDecimals(double unitsPerCell);

// The readout timer's interval: the edit is written at most this often.
constexpr uint32_t kReadoutIntervalMs = 100;
