// RTFileReadLine over any file and sector size: it ends, and it delivers
// exactly the file's lines whatever the block size: the text between runs of
// line ends, an empty line only first (a file that starts with a line end)
// or last (with the end of the data).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "storage/rtfile.h"

namespace {

struct MemoryFileSystem : NoFileSystem {
  std::string content;
  size_t pos = 0;
  uint32_t sector = 512;
  uint32_t CurrentDirectory(uint32_t len, char* buf) override {
    std::memcpy(buf, "C:\\", 4);
    return 3;
  }
  bool DiskGeometry(const char*, uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d) override {
    a = c = d = 1;
    b = sector;
    return true;
  }
  TFileHandle OpenRead(const char*) override { return this; }
  TFileHandle CreateWrite(const char*, bool) override { return nullptr; }
  bool Read(TFileHandle, void* buf, uint32_t n, uint32_t& done) override {
    done = static_cast<uint32_t>(std::min<size_t>(n, content.size() - pos));
    std::memcpy(buf, content.data() + pos, done);
    pos += done;
    return true;
  }
  bool Write(TFileHandle, const void*, uint32_t, uint32_t&) override { return false; }
  bool Close(TFileHandle) override { return true; }
  bool AppendTail(const char*, const void*, uint32_t) override { return false; }
};

std::vector<std::string> ReadLines(const std::string& content, uint32_t sector) {
  MemoryFileSystem fs;
  fs.content = content;
  fs.sector = sector;
  std::unique_ptr<T_RTFile> f(new T_RTFile());
  f->FileSystem = &fs;
  if (RTFileOpenRead(*f, "x")) std::abort();
  std::vector<std::string> lines;
  for (size_t guard = 0; !f->EndOfData; ++guard) {
    if (guard > content.size() + 2) std::abort();   // every call but the last takes a line
    std::string s;
    if (RTFileReadLine(*f, s)) std::abort();
    if (s.empty() && !f->EndOfData && !lines.empty()) std::abort();
    lines.push_back(s);
  }
  RTFileClose(*f);
  // Empty lines carry no data: drop them for the comparison.
  lines.erase(std::remove(lines.begin(), lines.end(), std::string()), lines.end());
  return lines;
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint32_t sector = 1u + data[0] % 64;
  const std::string content(reinterpret_cast<const char*>(data + 1), size - 1);

  std::vector<std::string> expected;
  for (size_t i = 0; i < content.size();) {
    size_t end = i;
    while (end < content.size() && !IsLineEnd(content[end])) ++end;
    if (end > i) expected.push_back(content.substr(i, end - i));
    i = end;
    while (i < content.size() && IsLineEnd(content[i])) ++i;
  }
  if (ReadLines(content, sector) != expected) std::abort();
  if (ReadLines(content, 512) != expected) std::abort();
  return 0;
}
