#include "engine/osc_text.h"

#include <charconv>
#include <cstring>

namespace {

// Drops the sign of a text that shows zero ("-0.000" -> "0.000"): a value
// rounded to zero on the ruler or the readout reads as zero.
size_t DropNegativeZero(char* s, size_t n) {
  if (n < 2 || s[0] != '-') return n;
  for (size_t i = 1; i < n; ++i)
    if (s[i] != '0' && s[i] != '.') return n;
  std::memmove(s, s + 1, n);   // moves the terminator too
  return n - 1;
}

}  // namespace

size_t OscFixedText(char* out, size_t cap, double v, int decimals) {
  if (cap == 0) return 0;
  if (decimals < 0) decimals = 0;
  std::to_chars_result r = std::to_chars(out, out + cap - 1, v, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) {
    r = std::to_chars(out, out + cap - 1, v, std::chars_format::scientific, decimals);
    if (r.ec != std::errc()) r.ptr = out;
  }
  *r.ptr = '\0';
  return DropNegativeZero(out, static_cast<size_t>(r.ptr - out));
}

size_t OscPadLeft(char* out, size_t cap, const char* text, size_t width) {
  if (cap == 0) return 0;
  size_t n = std::strlen(text);
  size_t pad = n < width ? width - n : 0;
  if (pad > cap - 1) pad = cap - 1;
  if (n > cap - 1 - pad) n = cap - 1 - pad;
  std::memmove(out + pad, text, n);
  std::memset(out, ' ', pad);
  out[pad + n] = '\0';
  return pad + n;
}
