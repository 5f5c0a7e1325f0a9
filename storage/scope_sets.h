// TScopeSets: the appearance block of a scope's settings, held inline by the
// window. Only the settings reader fills it; the window copies the font and
// the colours into the engine record at initialisation, after which the
// engine's copies are the live values.
#pragma once

#include <cstdint>
#include <string>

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
