// Number texts of the engine. Always "." for decimals, whatever locale the
// host process has set: the formatting never goes through the C locale.
//
//   OscFixedText   fixed-point text with a given number of decimals
//   OscPadLeft     right-align a text in a field of blanks
#pragma once

#include <cstddef>

// Writes v in fixed point with `decimals` digits after "." (none and no point
// for 0) into out, NUL-terminated, and returns its length. A value whose
// fixed text does not fit falls back to scientific notation; NaN and the
// infinities give "nan", "inf", "-inf". A value that shows as zero has no sign.
size_t OscFixedText(char* out, size_t cap, double v, int decimals);

// Right-aligns text in a field of `width` characters with leading blanks (a
// longer text is kept whole) into out, NUL-terminated; returns the length.
size_t OscPadLeft(char* out, size_t cap, const char* text, size_t width);
