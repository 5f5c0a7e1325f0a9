// The int and real readers on any text: accepted values read back from their
// written form, and a real agrees with the C library's reading in the C locale.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "storage/setting_values.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  int32_t i = 0;
  if (ParseSettingInt(text, i)) {
    int32_t back = 0;
    if (!ParseSettingInt(FormatSettingInt(i), back) || back != i) std::abort();
  }

  double d = 0;
  if (ParseSettingReal(text, d)) {
    if (!std::isfinite(d)) std::abort();
    // The grammar is a subset of strtod's; the fuzzer runs in the C locale.
    if (text.find('\0') == std::string::npos) {
      double ref = std::strtod(text.c_str(), nullptr);
      if (std::isfinite(ref) && ref != d && !(std::fabs(ref) < 1e-300)) std::abort();
    }
    double back = 0;
    if (!ParseSettingReal(FormatSettingReal(d), back)) std::abort();
    if (std::fabs(back - d) > 1e-10 + std::fabs(d) * 1e-15) std::abort();
  }
  return 0;
}
