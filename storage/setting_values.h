// The value kinds of the settings file: parsing and formatting by hand, with
// "." as the decimal separator whatever the locale.
//
//   ParseSettingInt     decimal, or "$" / "0x" hexadecimal, 32 bits
//   ParseSettingReal    decimal number with optional fraction and exponent
//   HexStrToColor       the lenient colour parser (true = error)
//   FormatSettingInt, FormatSettingReal, FormatSettingColor
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ports.h"

// Optional blanks, optional sign, then decimal digits or a hexadecimal number
// after "$" or "0x"; nothing may follow. False on an empty text, any other
// character, or a value outside 32 bits: hexadecimal up to FFFFFFFF is taken
// as its bit pattern, and with a minus sign the magnitude may not pass
// 80000000, just as a decimal one may not pass 2147483648.
// True on success.
bool ParseSettingInt(const std::string& text, int32_t& value);

// The one grammar of decimal numbers in text: the settings' reals, the
// trigger level typed into its edit and the fields of a replay file.
// Optional blanks, optional sign, digits, optionally "." and digits (both
// sides of the point need digits: ".5" and "5." are no numbers), optionally
// an exponent ("E" or "e", optional sign, digits); nothing may follow. False
// on an empty text, a malformed one, or a value beyond the range of a double;
// a value too small for a double reads as 0.
// True on success.
bool ParseSettingReal(std::string_view text, double& value);

// Sets value to 0, then parses the hexadecimal colour text, which it edits in
// place while it works. True on error, value then 0: the colour parser's
// contract, the opposite of the ParseSetting... routines.
bool HexStrToColor(std::string& text, TColor& value);

std::string FormatSettingInt(int32_t v);
// Fixed point with exactly 10 decimals, no grouping, "-" for negatives;
// magnitudes from 1e36 in exponent form (shortest text that reads back
// exactly); infinities and NaN as "INF", "-INF", "NAN", which read as
// parse failures.
std::string FormatSettingReal(double v);
// Exactly 8 upper-case hexadecimal digits, most significant first.
std::string FormatSettingColor(TColor c);
