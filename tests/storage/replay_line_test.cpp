#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "storage/replay_line.h"
#include "storage/rtfile.h"
#include "tests/support/read_lines.h"

namespace {

using Values = std::array<double, 3>;

struct Decoded {
  uint8_t result;
  Values values;
  bool operator==(const Decoded& o) const { return result == o.result && values == o.values; }
};

std::ostream& operator<<(std::ostream& s, const Decoded& d) {
  return s << int(d.result) << ": " << d.values[0] << " " << d.values[1] << " " << d.values[2];
}

// The line fed in pieces of `piece` bytes (0: whole).
Decoded Decode(const std::string& line, size_t piece = 0) {
  Decoded d{};
  if (piece == 0) {
    d.result = LnDecode(line, d.values.data());
    return d;
  }
  TLnDecoder dec;
  for (size_t at = 0; at < line.size(); at += piece)
    dec.Take(reinterpret_cast<const uint8_t*>(line.data()) + at, std::min(piece, line.size() - at));
  d.result = dec.Finish(d.values.data());
  return d;
}

}  // namespace

TEST(LnDecode, Table) {
  const std::string longest(kLnMaxField - 2, '0');
  struct { std::string line; Decoded decoded; } cases[] = {
      {"1.5 -2 3e2", {0, {1.5, -2.0, 300.0}}},
      {"  7", {2, {7.0, 0.0, 0.0}}},
      {"7 x 9", {2, {7.0, 0.0, 0.0}}},
      {"1,5 2", {1, {0, 0, 0}}},
      {"", {1, {0, 0, 0}}},
      {" ", {1, {0, 0, 0}}},
      {"Time Beam0 Beam1", {1, {0, 0, 0}}},
      {"\t1\x01\x02" "2\x1f 3 tail words", {0, {1.0, 2.0, 3.0}}},
      {"4 5", {3, {4.0, 5.0, 0.0}}},
      {"4 5 ", {3, {4.0, 5.0, 0.0}}},
      {"0.5 5.0 -0", {0, {0.5, 5.0, -0.0}}},
      {"+.5 5. -0", {1, {0, 0, 0}}},          // digits on both sides of the point
      {"1 5. 2", {2, {1.0, 0, 0}}},
      {"1e400 2 3", {1, {0, 0, 0}}},
      {"1 -1e400 3", {2, {1.0, 0, 0}}},
      {"1 2 1e-400", {0, {1.0, 2.0, 0.0}}},
      {"NaN 1 2", {1, {0, 0, 0}}},
      {"1 inf 2", {2, {1.0, 0, 0}}},
      {"1 2 3e", {3, {1.0, 2.0, 0.0}}},
      {"\xff\xfe\x80 1", {1, {0, 0, 0}}},
      {std::string("1\0" "2\0" "3", 5), {0, {1.0, 2.0, 3.0}}},
      // The longest field kept is still read; one byte more is no number,
      // and the fields before it count.
      {"1 " + longest + ".5 2", {0, {1.0, 0.5, 2.0}}},
      {"1 " + longest + "0.5 2", {2, {1.0, 0, 0}}},
      {"1 2 " + std::string(5 << 20, '7'), {3, {1.0, 2.0, 0}}},
      // Separator runs of any length cost nothing.
      {std::string(4 << 20, ' ') + "5 6 7", {0, {5, 6, 7}}},
      {"5" + std::string(4 << 20, '\t') + "6" + std::string(3 << 20, '\x01') + "7", {0, {5, 6, 7}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 40));
    EXPECT_EQ(Decode(c.line), c.decoded);
    // However the bytes arrive.
    for (size_t piece : {1, 2, 3, 7, 512, 4096}) EXPECT_EQ(Decode(c.line, piece), c.decoded) << piece;
  }
}

// The reader hands a line of any length to the decoder in block-sized pieces
// and keeps nothing of it itself.
TEST(LnDecode, LinesStreamFromTheReader) {
  const std::string content =
      std::string(4 << 20, ' ') + "5 6 7\r\n" + "8 " + std::string(3 << 20, '9') + " 1\n\n1 2";
  std::vector<Decoded> lines;
  ReadEachLine<TLnDecoder>(content, 512, [&](T_RTFile& f, const std::string& s, TLnDecoder& dec) {
    EXPECT_EQ(s, "");
    EXPECT_LT(f.LineRest.capacity(), 64u);
    Decoded d{};
    d.result = dec.Finish(d.values.data());
    lines.push_back(d);
  });
  const std::vector<Decoded> expected = {{0, {5, 6, 7}}, {2, {8, 0, 0}}, {3, {1, 2, 0}}};
  EXPECT_EQ(lines, expected);
}
