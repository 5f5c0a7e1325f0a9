#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/rtfile.h"
#include "tests/support/read_lines.h"

namespace {

// Joins what it is given and counts the pieces.
struct Collector : IRTLineSink {
  std::string bytes;
  int pieces = 0;
  void Take(const uint8_t* data, size_t count) override {
    bytes.append(reinterpret_cast<const char*>(data), count);
    ++pieces;
  }
};

struct Line {
  std::string bytes;
  int pieces;
  bool operator==(const Line& o) const { return bytes == o.bytes && pieces == o.pieces; }
};
std::ostream& operator<<(std::ostream& s, const Line& l) { return s << l.bytes.size() << " in " << l.pieces; }

std::vector<Line> ReadThroughSink(const std::string& content, uint32_t sector) {
  std::vector<Line> lines;
  ReadEachLine<Collector>(content, sector, [&](T_RTFile& f, const std::string& s, const Collector& c) {
    EXPECT_EQ(s, "");
    EXPECT_TRUE(f.LineRest.empty());
    if (!c.bytes.empty()) lines.push_back({c.bytes, c.pieces});
  });
  return lines;
}

}  // namespace

// With a sink the line's bytes go to it as each block is scanned, the line
// assembled nowhere; its pieces follow the blocks.
TEST(RTFileReadLine, LinesStreamToTheSink) {
  using L = std::vector<Line>;
  const std::string big(5000, 'x');
  struct { std::string content; uint32_t sector; L lines; } cases[] = {
      {"12345678\nab", 512, {{"12345678", 1}, {"ab", 1}}},
      {"1234567890\r\nab", 4, {{"1234567890", 3}, {"ab", 1}}},
      {big + "\n" + big, 512, {{big, 10}, {big, 11}}},   // the second starts inside a block
      {"\r\n\r\nab\r\n", 2, {{"ab", 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "sector " << c.sector << ": " << c.content.substr(0, 12));
    EXPECT_EQ(ReadThroughSink(c.content, c.sector), c.lines);
  }
}
