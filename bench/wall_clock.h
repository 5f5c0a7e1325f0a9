// The Wine benchmarks' clock: seconds on the performance counter.
#pragma once

#include "platform/win32/win.h"

inline double WallSeconds() {
  LARGE_INTEGER t, f;
  QueryPerformanceCounter(&t);
  QueryPerformanceFrequency(&f);
  return double(t.QuadPart) / double(f.QuadPart);
}
