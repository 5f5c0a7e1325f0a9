/*
 * Checks the settings' number and colour readers and their formatters against tables of literal
 * cases. A loop makes the calls for each row and names the row's text or value when a check fails.
 * ParseSettingInt and ParseSettingReal return true on success, while HexStrToColor returns true on
 * an error, so its checks run the other way round. The last test joins both directions: it formats
 * reals and reads them back.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "storage/setting_values.h"

TEST(SettingInt, Table) {
  // Unsigned or after "+", hexadecimal digits may fill all 32 bits and count as a bit pattern, so
  // $FFFFFFFF is -1. After "-" the negated number must fit: -$80000000 is exactly INT32_MIN, and
  // -$80000001 fails. Leading blanks pass, trailing ones do not.
  struct { const char* text; bool ok; int32_t value; } cases[] = {
      {"0", true, 0},          {"42", true, 42},           {"-17", true, -17},
      {"+5", true, 5},         {"  12", true, 12},         {"0x0C", true, 12},
      {"0X1f", true, 31},      {"$10", true, 16},          {"-$10", true, -16},
      {"$FFFFFFFF", true, -1}, {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0},  {"-2147483649", false, 0}, {"$100000000", false, 0},
      {"99999999999999999999999", false, 0},
      {"", false, 0},          {"   ", false, 0},          {"-", false, 0},
      {"0x", false, 0},        {"$", false, 0},           {"12 ", false, 0},
      {"1.5", false, 0},       {"yes", false, 0},         {"1e3", false, 0},
      {"0x-1", false, 0},      {"--1", false, 0},
      // A sign applies to the hexadecimal value too: beyond 32 bits it fails
      // rather than wrapping.
      {"-$FFFFFFFF", false, 0}, {"-0xFFFFFFFF", false, 0}, {"-$80000001", false, 0},
      {"-$80000000", true, INT32_MIN}, {"-0x1", true, -1}, {"+$FFFFFFFF", true, -1},
      {"\t7", true, 7},
  };
  for (auto c : cases) {
    // 777 is no row's value, so the second check shows that a failed parse leaves the output
    // untouched.
    int32_t v = 777;
    EXPECT_EQ(ParseSettingInt(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.value : 777) << c.text;
  }
}

TEST(SettingReal, ParseTable) {
  // Too small and too large differ: 1e-400 is accepted as 0, 1e400 is refused. The "-0" row
  // compares equal to 0, so the sign of that zero is not checked.
  struct { const char* text; bool ok; double value; } cases[] = {
      {"20", true, 20},          {"20.0", true, 20},        {"-0.5", true, -0.5},
      {"+1.25", true, 1.25},     {"  3", true, 3},          {"5e-7", true, 5e-7},
      {"1E9", true, 1e9},        {"1e+3", true, 1000},      {"\t2", true, 2},
      {"5e12", true, 5e12},      {"1e-400", true, 0},       {"-0", true, 0},
      // Digits on both sides of the point: the settings' reals, the level
      // edit and the replay's fields read one grammar.
      {".5", false, 0},          {"5.", false, 0},          {"-.5", false, 0},
      {"5.e3", false, 0},        {"+", false, 0},           {"1e+", false, 0},
      {"", false, 0},            {"XYZ", false, 0},         {"abc", false, 0},
      {"1,5", false, 0},         {"1.5 ", false, 0},        {"1e", false, 0},
      {"e5", false, 0},          {".", false, 0},           {"-", false, 0},
      {"inf", false, 0},         {"nan", false, 0},         {"1e400", false, 0},
      {"0x10", false, 0},        {"1.2.3", false, 0},
  };
  for (auto c : cases) {
    double v = 777;
    EXPECT_EQ(ParseSettingReal(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.value : 777) << c.text;
  }
}

// The readers differ on purpose: the same text through the int, the real
// and the lenient colour reader.
TEST(SettingReaders, OneTextThreeGrammars) {
  // The colour results fit a reader that pads an odd length with a zero and then takes hexadecimal
  // pairs: "12 " becomes 01 and then "2 ", which ends it, so the colour is 0x01. "1e3" is likewise
  // 01 E3 as a colour but 1000 as a real.
  struct { const char* text; bool intOk; int32_t i; bool realOk; double r; bool colourOk; TColor c; } cases[] = {
      {"$10", true, 16, false, 0, true, 0x10},       {"0x10", true, 16, false, 0, false, 0},
      {"1e3", false, 0, true, 1000, true, 0x1E3},    {".5", false, 0, false, 0, true, 0x05},
      {"-5", true, -5, true, -5, true, 0x05},        {"12 ", false, 0, false, 0, true, 0x01},
      {"1.5", false, 0, true, 1.5, true, 0x01},      {"FF", false, 0, false, 0, true, 0xFF},
      {"-$FFFFFFFF", false, 0, false, 0, true, 0xFFFFFFFF},
  };
  for (auto c : cases) {
    int32_t i = 0;
    double r = 0;
    TColor col = 0;
    std::string text = c.text;
    EXPECT_EQ(ParseSettingInt(c.text, i), c.intOk) << c.text;
    EXPECT_EQ(i, c.i) << c.text;
    EXPECT_EQ(ParseSettingReal(c.text, r), c.realOk) << c.text;
    EXPECT_EQ(r, c.r) << c.text;
    EXPECT_EQ(!HexStrToColor(text, col), c.colourOk) << c.text;
    EXPECT_EQ(col, c.c) << c.text;
  }
}

TEST(SettingReal, FormatTable) {
  // Ten decimals are fixed, and a value that rounds to zero loses its minus sign, as -1e-12 does.
  // 1e10 is still written out in full, while 1e40 takes the exponent form.
  struct { double value; const char* text; } cases[] = {
      {20, "20.0000000000"},     {-0.5, "-0.5000000000"},   {5e-7, "0.0000005000"},
      {0, "0.0000000000"},       {-0.0, "0.0000000000"},    {-1e-12, "0.0000000000"},
      {20000, "20000.0000000000"}, {1e10, "10000000000.0000000000"},
      {1e40, "1e+40"},           {std::numeric_limits<double>::infinity(), "INF"},
      {std::nan(""), "NAN"},
  };
  for (auto c : cases) EXPECT_EQ(FormatSettingReal(c.value), c.text) << c.value;
}

// Numbers use "." whatever the process's locale says.
TEST(SettingReal, IgnoresTheLocale) {
  // setlocale returns null when the system lacks this locale. The checks then run under the locale
  // already in force, and there is nothing to restore.
  const char* set = std::setlocale(LC_ALL, "de_DE.UTF-8");
  double v = 0;
  EXPECT_TRUE(ParseSettingReal("1.5", v));
  EXPECT_EQ(v, 1.5);
  EXPECT_FALSE(ParseSettingReal("1,5", v));
  EXPECT_EQ(FormatSettingReal(-2.25), "-2.2500000000");
  // The locale belongs to the whole process, so tests that run later would inherit it.
  if (set) std::setlocale(LC_ALL, "C");
}

TEST(HexStrToColor, Table) {
  struct { const char* text; bool error; TColor value; } cases[] = {
      {"000000FF", false, 0x0000FF}, {"#FF0000", false, 0xFF0000}, {"ff", false, 0x0000FF},
      {"00000000", false, 0},        {"0", false, 0},              {"0000FF00", false, 0x00FF00},
      {"123456789A", false, 0x12345678},  {"$ 00404040", false, 0x404040},
      {"FF000005", false, 0xFF000005},    {"abc", false, 0x0ABC},
      {"12G4", false, 0x12},          // stops at the first pair that is not hex
      {"GG", true, 0},  {"zz", true, 0},  {"", true, 0},  {"  #", true, 0},
      {"123456789012345678", true, 0},   // 18 digits without leading zeros
  };
  for (auto c : cases) {
    std::string text = c.text;
    // Unlike the 777 of the number readers, this start value must not survive a failure: error
    // rows expect 0, so HexStrToColor has to overwrite it.
    TColor v = 0xDEAD;
    EXPECT_EQ(HexStrToColor(text, v), c.error) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
}

TEST(SettingFormat, ColorsAndInts) {
  EXPECT_EQ(FormatSettingColor(0x404040), "00404040");
  EXPECT_EQ(FormatSettingColor(0xFF00AB), "00FF00AB");
  // With the top bit set, the colour must still print as eight plain digits, without a sign.
  EXPECT_EQ(FormatSettingColor(0x80000005u), "80000005");
  EXPECT_EQ(FormatSettingInt(-100000000), "-100000000");
  EXPECT_EQ(FormatSettingInt(INT32_MIN), "-2147483648");
}

// Every scale of the series prints so that it loads back as itself.
TEST(SettingReal, FormattedValuesReadBack) {
  // The largest double is the hard case: rounded to 15 digits it would print as
  // 1.79769313486232e+308, which lies above the range and would be refused like 1e400.
  for (double v : {5e-7, 0.1, 1e9, -1234.5678901234, 1e-10, 1e36, 1.7976931348623157e308}) {
    double back = 0;
    ASSERT_TRUE(ParseSettingReal(FormatSettingReal(v), back)) << v;
    // The fixed 1e-10 allows for rounding to ten decimals, and the relative part for the digits a
    // double can hold: at 1e9 it allows about 1e-6.
    EXPECT_NEAR(back, v, std::fabs(v) * 1e-15 + 1e-10) << v;
  }
}
