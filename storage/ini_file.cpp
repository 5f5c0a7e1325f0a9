#include "storage/ini_file.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "storage/setting_values.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& s, size_t from = 0, size_t to = std::string::npos) {
  to = std::min(to, s.size());
  while (from < to && IsBlank(s[from])) ++from;
  while (to > from && IsBlank(s[to - 1])) --to;
  return s.substr(from, to - from);
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// A name or value as a C text on one line: a zero ends it, and a line break
// inside it would split the line and forge keys of its own.
std::string OneLine(const std::string& s) {
  std::string r = s.substr(0, s.find('\0'));
  for (char& c : r)
    if (c == '\r' || c == '\n') c = ' ';
  return r;
}

using LineKind = TIniFile::LineKind;
using ParsedLine = TIniFile::ParsedLine;

ParsedLine Parse(const std::string& line) {
  ParsedLine p;
  size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  if (i == line.size() || line[i] == ';' || line[i] == '#') return p;
  if (line[i] == '[') {
    p.kind = LineKind::Section;
    p.name = Trim(line, i + 1, line.find(']', i + 1));
    return p;
  }
  size_t eq = line.find('=', i);
  if (eq == std::string::npos) return p;
  p.name = Trim(line, i, eq);
  if (p.name.empty()) return p;
  p.kind = LineKind::Key;
  p.valueAt = eq + 1;
  return p;
}

std::string ValueText(const std::string& line, size_t at) {
  std::string v = Trim(line, at);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  v = v.substr(0, v.find('\0'));
  if (v.size() > kIniMaxValueLen) v.resize(kIniMaxValueLen);
  return v;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

class StdioIniStore : public IIniStore {
 public:
  bool Load(const std::string& path, std::string& content) override {
    content.clear();
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) return false;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) content.append(buf, n);
    return !std::ferror(f.get());
  }
  bool Save(const std::string& path, const std::string& content) override {
    std::FILE* raw = std::fopen(path.c_str(), "wb");
    if (!raw) return false;
    bool ok = std::fwrite(content.data(), 1, content.size(), raw) == content.size();
    return (std::fclose(raw) == 0) && ok;
  }
};

}  // namespace

IIniStore& DefaultIniStore() {
  static StdioIniStore store;
  return store;
}

TIniFile::TIniFile(std::string path, IIniStore& store) : path_(std::move(path)), store_(store) {}

void TIniFile::Load() {
  if (loaded_) return;
  loaded_ = true;
  std::string content;
  if (!store_.Load(path_, content)) return;
  // CR LF, LF and a lone CR all end a line.
  size_t start = 0;
  for (size_t i = 0; i < content.size(); ++i) {
    char c = content[i];
    if (c != '\r' && c != '\n') continue;
    lines_.push_back(content.substr(start, i - start));
    if (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < content.size()) lines_.push_back(content.substr(start));
  parsed_.reserve(lines_.size());
  for (const std::string& l : lines_) parsed_.push_back(Parse(l));
}

void TIniFile::Insert(size_t at, std::string line) {
  parsed_.insert(parsed_.begin() + static_cast<std::ptrdiff_t>(at), Parse(line));
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

size_t TIniFile::FindKey(const std::string& section, const std::string& key) const {
  bool inSection = false;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const ParsedLine& p = parsed_[i];
    if (p.kind == LineKind::Section)
      inSection = SameName(p.name, section);
    else if (inSection && p.kind == LineKind::Key && SameName(p.name, key))
      return i;
  }
  return std::string::npos;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& def) {
  Load();
  size_t at = FindKey(section, key);
  if (at == std::string::npos) return def;
  return ValueText(lines_[at], parsed_[at].valueAt);
}

int32_t TIniFile::ReadInteger(const std::string& section, const std::string& key, int32_t def) {
  int32_t v = def;
  return ParseSettingInt(ReadString(section, key, ""), v) ? v : def;
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool def) {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
  Load();
  const std::string sec = OneLine(section), name = OneLine(key);
  const std::string line = name + "=" + OneLine(value);
  size_t at = FindKey(sec, name);
  if (at != std::string::npos) {
    lines_[at] = line;
    parsed_[at] = Parse(line);
  } else {
    // The end of the first section of that name: after its last non-blank
    // line, so blank lines before the next section stay where they are.
    size_t insertAt = std::string::npos;
    bool inSection = false, seen = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
      const ParsedLine& p = parsed_[i];
      if (p.kind == LineKind::Section) {
        if (seen) break;
        inSection = SameName(p.name, sec);
        if (inSection) {
          seen = true;
          insertAt = i + 1;
        }
      } else if (inSection && lines_[i].find_first_not_of(" \t") != std::string::npos) {
        insertAt = i + 1;
      }
    }
    if (insertAt == std::string::npos) {
      Insert(lines_.size(), "[" + sec + "]");
      Insert(lines_.size(), line);
    } else {
      Insert(insertAt, line);
    }
  }
  std::string content;
  for (const std::string& l : lines_) content += l + "\r\n";
  if (!store_.Save(path_, content)) throw EIniWriteError(path_);
}
