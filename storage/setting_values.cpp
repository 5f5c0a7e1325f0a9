#include "storage/setting_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

size_t SkipDigits(std::string_view s, size_t i) {
  while (i < s.size() && IsDigit(s[i])) ++i;
  return i;
}

// The power of ten of the leading significant digit of a well-formed number
// text from `at` (0 for zero), saturated far beyond the range of a double.
long DecimalExponent(std::string_view s, size_t at) {
  const size_t n = s.size();
  size_t i = at;
  long intDigits = 0;   // significant digits before the point
  for (; i < n && IsDigit(s[i]); ++i)
    if (intDigits > 0 || s[i] != '0') ++intDigits;
  long lead = intDigits - 1;
  if (intDigits == 0) {
    long zeros = 0;
    if (i < n && s[i] == '.')
      for (++i; i < n && s[i] == '0'; ++i) ++zeros;
    if (i == n || !IsDigit(s[i])) return 0;   // the number is zero
    lead = -(zeros + 1);
  }
  while (i < n && (IsDigit(s[i]) || s[i] == '.')) ++i;
  long e = 0;
  if (i < n) {   // the exponent: "e", optional sign, digits
    bool neg = ++i < n && s[i] == '-';
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    for (; i < n; ++i) e = std::min(e * 10 + (s[i] - '0'), 100000L);
    if (neg) e = -e;
  }
  return lead + e;
}

}  // namespace

bool ParseSettingInt(const std::string& text, int32_t& value) {
  size_t i = 0, n = text.size();
  while (i < n && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  bool hex = false;
  if (i < n && text[i] == '$') {
    hex = true;
    ++i;
  } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i == n) return false;
  // Accumulated in 64 bits; any value past the limit fails at once, so no
  // text is long enough to overflow it. A hexadecimal value without a minus
  // is a 32-bit pattern; with one it is a magnitude, as a decimal one.
  const uint64_t limit = negative ? 2147483648ull : (hex ? 0xFFFFFFFFull : 2147483647ull);
  uint64_t v = 0;
  for (; i < n; ++i) {
    int d = hex ? HexDigit(text[i]) : (IsDigit(text[i]) ? text[i] - '0' : -1);
    if (d < 0) return false;
    v = v * (hex ? 16 : 10) + static_cast<uint64_t>(d);
    if (v > limit) return false;
  }
  uint32_t bits = static_cast<uint32_t>(v);
  if (negative) bits = 0u - bits;
  value = static_cast<int32_t>(bits);
  return true;
}

bool ParseSettingReal(std::string_view text, double& value) {
  size_t i = 0, n = text.size();
  while (i < n && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t start = i;
  size_t end = SkipDigits(text, i);
  if (end == start) return false;
  if (end < n && text[end] == '.') {
    size_t fracEnd = SkipDigits(text, end + 1);
    if (fracEnd == end + 1) return false;
    end = fracEnd;
  }
  if (end < n && (text[end] == 'e' || text[end] == 'E')) {
    size_t e = end + 1;
    if (e < n && (text[e] == '+' || text[e] == '-')) ++e;
    size_t expEnd = SkipDigits(text, e);
    if (expEnd == e) return false;
    end = expEnd;
  }
  if (end != n) return false;

  // The grammar is checked above; from_chars reads the number itself in the
  // C locale's form, whatever the process's locale is.
  double v = 0;
  auto r = std::from_chars(text.data() + start, text.data() + n, v, std::chars_format::general);
  if (r.ptr != text.data() + n) return false;
  if (r.ec == std::errc::result_out_of_range) {
    // Underflow reads as zero; overflow is no number.
    if (DecimalExponent(text, start) > 0) return false;
    v = 0;
  } else if (r.ec != std::errc()) {
    return false;
  }
  value = negative ? -v : v;
  return true;
}

bool HexStrToColor(std::string& text, TColor& value) {
  value = 0;
  if (text.empty()) return true;
  auto code = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  size_t lead = 0;
  while (lead < text.size() && code(lead) < '0') ++lead;
  text.erase(0, lead);
  if (text.empty()) return true;
  lead = 0;
  while (text.size() - lead > 1 && code(lead) < '1') ++lead;
  text.erase(0, lead);
  if (text.size() % 2 != 0) text.insert(text.begin(), '0');
  if (text.size() > 16) return true;
  uint32_t v = 0;
  int bytes = 0;
  for (size_t i = 0; i + 1 < text.size() && bytes < 4; i += 2) {
    int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) break;
    v = (v << 8) | static_cast<uint32_t>(hi * 16 + lo);
    ++bytes;
  }
  if (bytes == 0) return true;
  value = v;
  return false;
}

std::string FormatSettingInt(int32_t v) {
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string FormatSettingReal(double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  char buf[64];
  std::to_chars_result r;
  if (std::fabs(v) >= 1e36) {
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  } else {
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 10);
  }
  std::string s(buf, r.ptr);
  // A negative value too small to show is written as zero, without a sign.
  if (s == "-0.0000000000") s.erase(0, 1);
  return s;
}

std::string FormatSettingColor(TColor c) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string s(8, '0');
  for (int i = 7; i >= 0; --i, c >>= 4) s[static_cast<size_t>(i)] = kDigits[c & 15];
  return s;
}
