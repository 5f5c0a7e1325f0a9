// Trace-area clearing and the grid.
//
//   OscClearColumns   empty the per-column records, restart the sweep column
//   OscBuildGrid      rebuild the grid polyline for size, cell and zero line
//   OscClearScreen    fill with the background, draw grid and zero line
//   OscDrawGrid       draw grid and zero line over the present picture
//   OscDrawZeroLine   draw the controlled beam's zero line, forget the old trace
#pragma once

#include "engine/osc_state.h"

void OscClearColumns(TOscilloscope& R);
void OscBuildGrid(TOscilloscope& R);
void OscClearScreen(TOscilloscope& R);
void OscDrawGrid(TOscilloscope& R);
void OscDrawZeroLine(TOscilloscope& R);
