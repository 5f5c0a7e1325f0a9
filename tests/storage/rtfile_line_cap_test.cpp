/*
 * Checks that MaxLineLength keeps the first bytes of a longer line, drops the rest up to its line
 * end and leaves the next line intact. ReadCapped serves the content from FakeFileSystem in blocks
 * of the given sector size and collects lines until EndOfData or a failed read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "storage/rtfile.h"
#include "tests/support/storage_fakes.h"

namespace {

std::vector<std::string> ReadCapped(const std::string& content, uint32_t sector, int32_t cap) {
  FakeFileSystem fs;
  fs.sectorSize = sector;
  fs.files["C:\\work\\in.txt"] = content;
  std::unique_ptr<T_RTFile> f(new T_RTFile());
  f->FileSystem = &fs;
  f->MaxLineLength = cap;
  EXPECT_FALSE(RTFileOpenRead(*f, "in.txt"));
  std::vector<std::string> lines;
  // The guard bounds the loop, so a reader that never sets EndOfData ends in a mismatch after 1000
  // lines, not a hang.
  for (int guard = 0; guard < 1000 && !f->EndOfData; ++guard) {
    std::string s;
    if (RTFileReadLine(*f, s)) break;
    lines.push_back(s);
  }
  RTFileClose(*f);
  return lines;
}

}  // namespace

TEST(RTFileReadLine, LongLinesKeepTheirFirstBytesOnly) {
  using L = std::vector<std::string>;
  const std::string big(5000, 'x');
  // A cap of 0 means no limit.
  struct { std::string content; uint32_t sector; int32_t cap; L lines; } cases[] = {
      {"12345678\nab", 512, 5, {"12345", "ab"}},
      {"12345\nab", 512, 5, {"12345", "ab"}},
      // The cut falls in a later block than the line's start.
      {"1234567890\r\nab", 4, 6, {"123456", "ab"}},
      {big + "\n" + big, 512, 100, {big.substr(0, 100), big.substr(0, 100)}},
      {big + "\nab", 512, 0, {big, "ab"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "cap " << c.cap << ": " << c.content.substr(0, 12));
    EXPECT_EQ(ReadCapped(c.content, c.sector, c.cap), c.lines);
  }
}
