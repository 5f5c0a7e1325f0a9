// HexStrToColor on any text: no crash, errors leave 0, and a parsed colour
// reads back from its own written form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "storage/setting_values.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  TColor c = 1;
  if (HexStrToColor(text, c)) {
    if (c != 0) std::abort();
    return 0;
  }
  std::string written = FormatSettingColor(c);
  TColor back = 1;
  if (HexStrToColor(written, back) || back != c) std::abort();
  return 0;
}
