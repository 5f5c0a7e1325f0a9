#include "storage/ini_file.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <tuple>
#include <string_view>
#include <utility>

#include "storage/setting_values.h"

namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;
// Offsets into the buffer are 32 bits; a larger file is one that cannot be read.
constexpr size_t kMaxFileSize = 0x7FFF0000u;
constexpr uint32_t kChunk = 65536;

using LineKind = TIniFile::LineKind;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// FNV-1a over the name without regard to case.
uint32_t NameHash(std::string_view s, uint32_t h = 2166136261u) {
  for (char c : s) h = (h ^ static_cast<uint8_t>(Lower(c))) * 16777619u;
  return h;
}
uint32_t KeyHash(uint32_t section, std::string_view key) {
  return NameHash(key, 2166136261u ^ (section * 0x9E3779B1u));
}

std::string_view Trim(std::string_view s) {
  size_t from = 0, to = s.size();
  while (from < to && IsBlank(s[from])) ++from;
  while (to > from && IsBlank(s[to - 1])) --to;
  return s.substr(from, to - from);
}

// A name or value as a C text on one line: a zero ends it, and a line break
// inside it would split the line and forge keys of its own.
std::string OneLine(const std::string& s) {
  std::string r = s.substr(0, s.find('\0'));
  for (char& c : r)
    if (c == '\r' || c == '\n') c = ' ';
  return r;
}

struct ParsedLine {
  LineKind kind = LineKind::Other;
  std::string_view name;   // section or key name, trimmed
  size_t valueAt = 0;      // Key: where the value starts (after "=")
};

ParsedLine Parse(std::string_view line) {
  ParsedLine p;
  size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  if (i == line.size() || line[i] == ';' || line[i] == '#') return p;
  if (line[i] == '[') {
    p.kind = LineKind::Section;
    const size_t close = line.find(']', i + 1);
    p.name = Trim(line.substr(i + 1, close == std::string_view::npos ? close : close - i - 1));
    return p;
  }
  const size_t eq = line.find('=', i);
  if (eq == std::string_view::npos) return p;
  p.name = Trim(line.substr(i, eq - i));
  if (p.name.empty()) return p;
  p.kind = LineKind::Key;
  p.valueAt = eq + 1;
  return p;
}

std::string ValueText(std::string_view line, size_t at) {
  std::string_view v = Trim(line.substr(at));
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  v = v.substr(0, v.find('\0'));
  return std::string(v.substr(0, kIniMaxValueLen));
}

// The line from `at`: CR LF, LF and a lone CR each end a line; `next` is
// where the following one starts.
std::string_view LineFrom(std::string_view text, size_t at, size_t& next) {
  size_t end = at;
  while (end < text.size() && !IsLineEnd(text[end])) ++end;
  next = end;
  if (next < text.size()) next += (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') ? 2 : 1;
  return text.substr(at, end - at);
}

// Open addressing over record numbers by hash; the caller tells which record
// with that hash is the one sought.
class HashIndex {
 public:
  template <typename IsIt>
  uint32_t Find(uint32_t hash, IsIt isIt) const {
    if (slots_.empty()) return kNone;
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (s.record == kNone) return kNone;
      if (s.hash == hash && isIt(s.record)) return s.record;
    }
  }
  void Add(uint32_t hash, uint32_t record) {
    if ((count_ + 1) * 10 > slots_.size() * 7) Grow();
    Place(hash, record);
    ++count_;
  }

 private:
  struct Slot {
    uint32_t hash;
    uint32_t record;
  };
  void Place(uint32_t hash, uint32_t record) {
    const size_t mask = slots_.size() - 1;
    size_t i = hash & mask;
    while (slots_[i].record != kNone) i = (i + 1) & mask;
    slots_[i] = {hash, record};
  }
  void Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(std::max<size_t>(16, old.size() * 2), Slot{0, kNone});
    for (const Slot& s : old)
      if (s.record != kNone) Place(s.hash, s.record);
  }
  std::vector<Slot> slots_;
  size_t count_ = 0;
};

NoFileSystem gNoFileSystem;
std::atomic<IRTFileSystem*> gSettingsFileSystem{&gNoFileSystem};

// Holds the path's exclusion while it lives; Held() tells whether it was had.
class PathExclusion {
 public:
  PathExclusion(IRTFileSystem& fs, const std::string& path) : fs_(fs), lock_(fs.AcquirePath(path.c_str())) {}
  ~PathExclusion() {
    if (lock_) fs_.ReleasePath(lock_);
  }
  PathExclusion(const PathExclusion&) = delete;
  PathExclusion& operator=(const PathExclusion&) = delete;
  bool Held() const { return lock_ != nullptr; }

 private:
  IRTFileSystem& fs_;
  TPathLock lock_;
};

}  // namespace

// Buffers what is written to the file, handing it over in chunks; or whole,
// in one write, when `chunk` is 0.
class TIniFile::Writer {
 public:
  Writer(IRTFileSystem& fs, TFileHandle h, size_t chunk) : fs_(fs), h_(h), chunk_(chunk) {
    if (chunk_) buf_.reserve(chunk_);
  }
  void Line(std::string_view s) {
    Put(s);
    Put("\r\n");
  }
  void Put(std::string_view s) {
    if (!chunk_) {
      buf_.append(s);
      return;
    }
    while (!s.empty() && ok_) {
      const size_t n = std::min<size_t>(s.size(), chunk_ - buf_.size());
      buf_.append(s.data(), n);
      s.remove_prefix(n);
      if (buf_.size() == chunk_) Send();
    }
  }
  // Pads what was put with blanks to `length` bytes, in the same write.
  bool Finish(size_t length = 0) {
    if (!chunk_ && buf_.size() < length) buf_.append(length - buf_.size(), ' ');
    Send();
    return ok_;
  }
  size_t Length() const { return put_ + buf_.size(); }   // before Finish
  size_t Reached() const { return reached_; }            // bytes that reached the file

 private:
  void Send() {
    if (!ok_ || buf_.empty()) return;
    uint32_t done = 0;
    const uint32_t n = static_cast<uint32_t>(buf_.size());
    ok_ = fs_.Write(h_, buf_.data(), n, done) && done == n;
    reached_ = put_ + std::min(done, n);
    put_ += n;
    buf_.clear();
  }
  IRTFileSystem& fs_;
  TFileHandle h_;
  size_t chunk_;
  std::string buf_;
  size_t put_ = 0, reached_ = 0;
  bool ok_ = true;
};

IRTFileSystem& SettingsFileSystem() { return *gSettingsFileSystem.load(); }
void SetSettingsFileSystem(IRTFileSystem* fs) { gSettingsFileSystem = fs ? fs : &gNoFileSystem; }

// ---------------------------------------------------------------------------
// The file as read, and its index
// ---------------------------------------------------------------------------

struct TIniFile::Content {
  std::string text;
  struct Section {
    uint32_t header;     // where its first "[...]" line starts
    uint32_t insertAt;   // where new keys go; kNone until asked
  };
  struct Key {
    uint32_t line;       // where its first line starts
    uint32_t section;
  };
  std::vector<Section> sections;   // one per distinct name, in file order
  std::vector<Key> keys;           // one per distinct section and key name
  HashIndex sectionIndex, keyIndex;

  ParsedLine At(uint32_t at, std::string_view& line) const {
    size_t next;
    line = LineFrom(text, at, next);
    return Parse(line);
  }
  std::string_view NameAt(uint32_t at) const {
    std::string_view line;
    return At(at, line).name;
  }

  uint32_t FindSection(std::string_view name) const {
    return sectionIndex.Find(NameHash(name), [&](uint32_t s) { return SameName(NameAt(sections[s].header), name); });
  }
  uint32_t FindKey(uint32_t section, std::string_view name) const {
    if (section == kNone) return kNone;
    return keyIndex.Find(KeyHash(section, name), [&](uint32_t k) {
      return keys[k].section == section && SameName(NameAt(keys[k].line), name);
    });
  }

  void Index() {
    uint32_t current = kNone;
    for (size_t at = 0, next = 0; at < text.size(); at = next) {
      const ParsedLine p = Parse(LineFrom(text, at, next));
      if (p.kind == LineKind::Section) {
        current = FindSection(p.name);
        if (current == kNone) {
          current = static_cast<uint32_t>(sections.size());
          sections.push_back({static_cast<uint32_t>(at), kNone});
          sectionIndex.Add(NameHash(p.name), current);
        }
      } else if (p.kind == LineKind::Key && current != kNone && FindKey(current, p.name) == kNone) {
        keys.push_back({static_cast<uint32_t>(at), current});
        keyIndex.Add(KeyHash(current, p.name), static_cast<uint32_t>(keys.size() - 1));
      }
    }
  }

  // The end of the section's first part: after its last non-blank line, so
  // that blank lines before the next section stay where they are.
  uint32_t InsertAt(uint32_t s) {
    Section& sec = sections[s];
    if (sec.insertAt != kNone) return sec.insertAt;
    size_t next;
    LineFrom(text, sec.header, next);
    size_t insert = next;
    for (size_t at = next; at < text.size(); at = next) {
      const std::string_view line = LineFrom(text, at, next);
      if (Parse(line).kind == LineKind::Section) break;
      if (line.find_first_not_of(" \t") != std::string_view::npos) insert = next;
    }
    return sec.insertAt = static_cast<uint32_t>(insert);
  }
};

TIniFile::TIniFile(std::string path, IRTFileSystem& fs) : path_(std::move(path)), fs_(fs) {}
TIniFile::~TIniFile() = default;

void TIniFile::Load() {
  if (source_ != Source::NotYet) return;
  // Without the exclusion (another user kept it too long) the file is read
  // all the same: loading cannot fail, and saves replace the file whole.
  const PathExclusion exclusive(fs_, path_);
  ReadContent();
}

void TIniFile::ReadContent() {
  content_ = std::make_unique<Content>();
  replacedSinceRead_ = false;
  onDisk_ = 0;
  const TPathKind kind = fs_.Examine(path_.c_str());
  if (kind == TPathKind::Missing || kind == TPathKind::Other) {
    // A folder or a device reads as no file but is never written over.
    source_ = kind == TPathKind::Missing ? Source::Missing : Source::Unreadable;
    return;
  }
  TFileHandle h = fs_.OpenShared(path_.c_str());
  if (!h) {
    source_ = Source::Unreadable;
    return;
  }
  std::string& text = content_->text;
  const std::unique_ptr<char[]> chunk(new char[kChunk]);
  bool ok = true;
  for (;;) {
    if (text.size() > kMaxFileSize) {
      ok = false;
      break;
    }
    uint32_t done = 0;
    ok = fs_.Read(h, chunk.get(), kChunk, done);
    text.append(chunk.get(), std::min(done, kChunk));
    if (!ok || done == 0) break;
  }
  fs_.Close(h);
  if (!ok) {
    // Loading still cannot fail: every key takes its default. But a file
    // that was never read is never written over either.
    std::string().swap(text);
    source_ = Source::Unreadable;
    return;
  }
  source_ = Source::Read;
  onDisk_ = text.size();
  content_->Index();
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& def) {
  Load();
  for (size_t i = writes_.size(); i-- > 0;) {
    const Write& w = writes_[i];
    if (SameName(w.section, section) && SameName(w.key, key)) return ValueText(w.line, w.key.size() + 1);
  }
  const Content& c = *content_;
  const uint32_t k = c.FindKey(c.FindSection(section), key);
  if (k == kNone) return def;
  std::string_view line;
  const ParsedLine p = c.At(c.keys[k].line, line);
  return ValueText(line, p.valueAt);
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
  Write w{OneLine(section), OneLine(key), {}};
  w.line = w.key + "=" + OneLine(value);
  writes_.push_back(std::move(w));
}

void TIniFile::UpdateFile() {
  if (committed_ == writes_.size()) return;
  // The file is read again, merged and replaced as one step: other saves,
  // of other sections, may have replaced it since it was read for loading.
  const PathExclusion exclusive(fs_, path_);
  if (!exclusive.Held()) throw EIniWriteError(path_);
  ReadContent();
  if (source_ == Source::Unreadable) throw EIniWriteError(path_);
  fs_.RemoveLeftBeside(path_.c_str());
  if (Commit(writes_.size())) {
    committed_ = writes_.size();
    return;
  }
  for (size_t n = committed_ + 1; n <= writes_.size(); ++n) {
    if (!Commit(n)) throw EIniWriteError(path_);
    committed_ = n;
  }
}

bool TIniFile::Commit(size_t count) {
  const TPathKind kind = fs_.Examine(path_.c_str());
  switch (kind) {
    case TPathKind::Other:
    case TPathKind::ReadOnly:
      return false;
    case TPathKind::Linked:
      // A new file would part this name from the file's other names.
      return CommitInPlace(count);
    case TPathKind::Missing:
    case TPathKind::File:
      break;
  }
  if (CommitByReplace(count)) return true;
  // No new file could be made beside it or put in its place (a folder that
  // takes no new file, a handle that keeps it from being renamed over): an
  // existing file is written over in place.
  return kind == TPathKind::File && CommitInPlace(count);
}

bool TIniFile::CommitByReplace(size_t count) {
  std::string tail;
  TFileHandle h = fs_.CreateBeside(path_.c_str(), tail);
  if (!h) return false;
  Writer out(fs_, h, kChunk);
  WriteMerged(out, count);
  bool ok = out.Finish() && fs_.Flush(h);
  ok = fs_.Close(h) && ok;
  if (ok && fs_.ReplaceByBeside(path_.c_str(), tail)) {
    replacedSinceRead_ = true;
    onDisk_ = out.Length();
    return true;
  }
  fs_.RemoveBeside(path_.c_str(), tail);
  return false;
}

// The whole content goes in one write, padded with blanks over whatever the
// file held, and the end follows: a save killed on the way leaves the old
// content or the new one, never the new one's start and the old one's rest.
bool TIniFile::CommitInPlace(size_t count) {
  TFileHandle h = fs_.OpenInPlace(path_.c_str());
  if (!h) return false;
  size_t reach = onDisk_;   // how far the file may hold bytes
  auto writeOver = [&](auto put) {
    Writer out(fs_, h, 0);
    put(out);
    const size_t length = out.Length();
    bool ok = fs_.MoveTo(h, 0) && out.Finish(reach);
    reach = std::max(reach, out.Reached());
    ok = ok && fs_.MoveTo(h, static_cast<uint32_t>(length)) && fs_.EndHere(h) && fs_.Flush(h);
    if (ok) onDisk_ = reach = length;
    return ok;
  };
  bool ok = writeOver([&](Writer& out) { WriteMerged(out, count); });
  if (!ok) {
    // What the file held before goes back: as read, or with the writes
    // that reached it since.
    writeOver([&](Writer& out) {
      if (replacedSinceRead_) {
        WriteMerged(out, committed_);
      } else {
        out.Put(content_->text);
      }
    });
  }
  // Flushed, the content is in the file whatever the close says.
  fs_.Close(h);
  if (ok) replacedSinceRead_ = true;
  return ok;
}

void TIniFile::WriteMerged(Writer& out, size_t count) {
  Content& c = *content_;
  // Where each write goes: over a key line of the file, at the end of a
  // section of the file, or into a section that is new. A key written
  // again keeps its first place and takes the last value.
  struct Placed {
    uint32_t at;
    bool replaces;
    size_t key;   // index into `lines`
  };
  struct NewSection {
    const std::string* name;
    std::vector<size_t> keys;
  };
  std::vector<const std::string*> lines;   // the line of each distinct key, last value
  std::vector<const Write*> firsts;        // the first write of each distinct key
  std::vector<Placed> placed;
  std::vector<NewSection> added;
  for (size_t i = 0; i < count; ++i) {
    const Write& w = writes_[i];
    auto same = std::find_if(firsts.begin(), firsts.end(), [&](const Write* f) {
      return SameName(f->section, w.section) && SameName(f->key, w.key);
    });
    if (same != firsts.end()) {
      lines[static_cast<size_t>(same - firsts.begin())] = &w.line;
      continue;
    }
    const size_t key = lines.size();
    lines.push_back(&w.line);
    firsts.push_back(&w);
    const uint32_t s = c.FindSection(w.section);
    const uint32_t k = c.FindKey(s, w.key);
    if (k != kNone) {
      placed.push_back({c.keys[k].line, true, key});
    } else if (s != kNone) {
      placed.push_back({c.InsertAt(s), false, key});
    } else {
      auto sec = std::find_if(added.begin(), added.end(), [&](const NewSection& n) { return SameName(*n.name, w.section); });
      if (sec == added.end()) sec = added.insert(added.end(), NewSection{&w.section, {}});
      sec->keys.push_back(key);
    }
  }
  // New keys go before the line at the same place, in the order written.
  std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    return std::tie(a.at, a.replaces, a.key) < std::tie(b.at, b.replaces, b.key);
  });
  auto lineOf = [&](const Placed& p) -> const std::string& { return *lines[p.key]; };

  size_t p = 0;
  for (size_t at = 0, next = 0;; at = next) {
    while (p < placed.size() && placed[p].at == at && !placed[p].replaces) out.Line(lineOf(placed[p++]));
    if (at >= c.text.size()) break;
    const std::string_view line = LineFrom(c.text, at, next);
    if (p < placed.size() && placed[p].at == at) {
      out.Line(lineOf(placed[p++]));
    } else {
      out.Line(line);
    }
  }
  for (const NewSection& n : added) {
    out.Line("[" + *n.name + "]");
    for (size_t key : n.keys) out.Line(*lines[key]);
  }
}
