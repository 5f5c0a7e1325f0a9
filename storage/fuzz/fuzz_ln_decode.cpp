// The replay's line decoder on any line: it agrees with the field-by-field
// reading of the whole line, whatever pieces the bytes arrive in.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <string>

#include "storage/replay_line.h"
#include "storage/setting_values.h"

namespace {

// The decoder's rules on the whole line at once.
uint8_t Reference(const std::string& s, double v[3]) {
  v[0] = v[1] = v[2] = 0.0;
  size_t pos = 0;
  for (int b = 0; b < 3; ++b) {
    size_t i = pos;
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 33) ++i;
    size_t j = i;
    while (j < s.size() && static_cast<unsigned char>(s[j]) >= 33) ++j;
    pos = j;
    double x = 0;
    if (j - i > kLnMaxField || !ParseSettingReal(s.substr(i, j - i), x)) return static_cast<uint8_t>(b + 1);
    v[b] = x;
  }
  return 0;
}

bool Same(const double a[3], const double b[3]) {
  for (int i = 0; i < 3; ++i)
    if (a[i] != b[i] || std::signbit(a[i]) != std::signbit(b[i])) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t piece = 1 + data[0] % 16;
  std::string line(reinterpret_cast<const char*>(data + 1), size - 1);
  // Runs of one byte stand for long ones: a field or a separator run past
  // the longest field kept.
  if (!line.empty() && line[0] == '~') line = std::string(kLnMaxField + line.size(), line.size() > 1 ? line[1] : ' ') + line;

  double ref[3];
  const uint8_t expected = Reference(line, ref);
  double whole[3];
  if (LnDecode(line, whole) != expected || !Same(whole, ref)) std::abort();

  TLnDecoder dec;
  for (size_t at = 0; at < line.size(); at += piece)
    dec.Take(reinterpret_cast<const uint8_t*>(line.data()) + at, std::min(piece, line.size() - at));
  double streamed[3];
  if (dec.Finish(streamed) != expected || !Same(streamed, ref)) std::abort();
  return 0;
}
