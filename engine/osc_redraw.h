// Redraw chain: rebuilds a scope's picture from its state.
//
//   OscSnapZeroLines    move the three zero lines onto the grid
//   OscDrawRuler        derive the pixel factors, draw the ruler and the scale label
//   OscReplot           redraw the current screen from the sample ring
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

// mid + Round(cells) * cell, formed in 64 bits with ties to even; the cell
// count is limited so that the sum never overflows. mid for a cell below 1.
double OscGridRow(int32_t mid, double cells, int32_t cell);

// The smallest k in 0..7 with unitsPerCell >= 10^-k, else 8.
int OscRulerDecimals(double unitsPerCell);

// The readout timer's interval: the edit is written at most this often.
constexpr uint32_t kReadoutIntervalMs = 100;
