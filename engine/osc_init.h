// The start of a scope's engine record.
//
//   OscInitRecord   the engine's starting values of a new record
//   OscResetSweep   nothing shown yet: sweep at the left, buffers empty
#pragma once

#include "engine/osc_state.h"

// Gives a new (zeroed) record its engine-side starting values and pairs each
// beam's polyline buffers. The window's initialisation calls it before it
// allocates and empties the rings; settings, references and the trace
// area's layout are the caller's. Tests build their records with it too.
void OscInitRecord(TOscilloscope& R);

// Forgets the sweep and what was shown of the samples: no selection, no zoom
// rectangle, no sample plotted, the sweep at the left edge, both polyline
// buffers of every beam empty, previous values 0. The ring is left as it is.
void OscResetSweep(TOscilloscope& R);
