// The whole scope engine: every routine on a TOscilloscope record.
#pragma once

#include "engine/osc_grid.h"
#include "engine/osc_init.h"
#include "engine/osc_math.h"
#include "engine/osc_mouse.h"
#include "engine/osc_redraw.h"
#include "engine/osc_ring.h"
#include "engine/osc_scales.h"
#include "engine/osc_state.h"
#include "engine/osc_sweep.h"
#include "engine/osc_text.h"
