// TScopeSets: the appearance block of a scope's settings, held inline by the
// window. Only the settings reader fills it; the window copies the font and
// the colours into the engine record at initialisation, after which the
// engine's copies are the live values.
#pragma once

#include <cstdint>
#include <string>

#include <cstdio>

#include "engine/osc_state.h"
#include "platform/ports.h"

struct TScopeSets {
  std::string OscVrulFontName;
  int32_t OscVrulFontSize = 0;       // points, 6..18
  uint8_t OscVrulFontStyle = 0;      // kFontBold | kFontItalic only
  TColor OscHorScaleColor = 0;
  TColor OscBackColor = 0;
  TColor OscGridColor = 0;
  TColor OscBeam0Color = 0;
  TColor OscBeam1Color = 0;
  TColor OscBeam2Color = 0;
  TColor OscVrulGenFontColor = 0;
  TColor OscZeroLineColor = 0;
  // Replay pacing: v > 0 sleeps 6 * v ms after every 8th line read.
  int32_t ReadDelayPerSample = 0;
};

// The engine's live copies of the appearance: colours and ruler font.
inline void ApplyAppearance(TOscilloscope& R, const TScopeSets& S) {
  R.BackColor = S.OscBackColor;
  R.GridColor = S.OscGridColor;
  R.HorScaleColor = S.OscHorScaleColor;
  R.ZeroLineColor = S.OscZeroLineColor;
  std::snprintf(R.VrulFontName, sizeof R.VrulFontName, "%s", S.OscVrulFontName.c_str());
  R.VrulFontSize = S.OscVrulFontSize;
  R.VrulFontStyle = S.OscVrulFontStyle;
  R.BeamColor[0] = S.OscBeam0Color;
  R.BeamColor[1] = S.OscBeam1Color;
  R.BeamColor[2] = S.OscBeam2Color;
  R.VrulGenFontColor = S.OscVrulGenFontColor;
}
