// Fakes for the storage tests: an in-memory file system for T_RTFile and the
// settings file that records each write and fails any step on demand, and
// the window as the settings see it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/osc_ring.h"
#include "platform/storage_ports.h"
#include "storage/scope_settings.h"
#include "tests/support/fakes.h"
#include "storage/main_form_fields.h"

struct FakeFileSystem : IRTFileSystem {
  std::map<std::string, std::string> files;
  std::string curDir = "C:\\work";
  uint32_t sectorSize = 512;
  bool geometryFails = false;
  int failWriteAt = -1;              // index of the handle write that fails
  int failWritesFrom = -1;           // index of the first of the handle writes that all fail
  bool failClose = false, failAppend = false, failRead = false;
  // The settings file's calls.
  std::set<std::string> folders, devices;   // paths that name a folder or a device
  std::set<std::string> missingFolders;     // no file can be created in these
  std::set<std::string> unreadable;         // exist, but opening them fails
  std::set<std::string> readOnly;           // marked read-only: never written
  std::set<std::string> linked;             // more than one name, or a link: never replaced
  std::set<std::string> heldOpen;           // another program holds them open, sharing read and write
  size_t heldLockedFrom = SIZE_MAX;         // ... and has locked them from this byte on
  bool failCreateBeside = false, failFlush = false, failReplace = false;
  bool failAcquire = false;                 // the path's exclusion is not had in time
  size_t diskQuota = SIZE_MAX;              // no file grows beyond this (a full disk)

  // What happened.
  std::vector<uint32_t> writes;      // size of each handle write
  std::vector<std::string> written;  // the file of each handle write
  std::vector<uint32_t> reads;       // size asked by each read
  std::vector<std::string> roots;    // roots of the geometry queries
  std::vector<std::string> opened;   // paths opened or created
  std::vector<uint32_t> tails;       // size of each tail appended at close
  bool lastUnbuffered = false;
  int closes = 0;
  int exclusions = 0;                // exclusions held now
  int unexcluded = 0;                // settings-file reads and replacements made without one

  struct Open {
    std::string path;
    size_t pos = 0;
  };
  std::vector<std::unique_ptr<Open>> handles;
  int temps = 0;

  uint32_t CurrentDirectory(uint32_t len, char* buf) override {
    if (curDir.size() + 1 > len) return static_cast<uint32_t>(curDir.size() + 1);
    std::memcpy(buf, curDir.c_str(), curDir.size() + 1);
    return static_cast<uint32_t>(curDir.size());
  }
  bool DiskGeometry(const char* root, uint32_t& spc, uint32_t& bps, uint32_t& fc, uint32_t& tc) override {
    roots.push_back(root);
    if (geometryFails) return false;
    spc = 8;
    bps = sectorSize;
    fc = 1000;
    tc = 2000;
    return true;
  }
  TFileHandle OpenRead(const char* path) override {
    if (!files.count(path) || unreadable.count(path)) return nullptr;
    return NewHandle(path);
  }
  TFileHandle CreateWrite(const char* path, bool unbuffered) override {
    lastUnbuffered = unbuffered;
    files[path].clear();
    return NewHandle(path);
  }
  bool Read(TFileHandle h, void* buf, uint32_t count, uint32_t& done) override {
    reads.push_back(count);
    done = 0;
    if (failRead) return false;
    Open& o = *static_cast<Open*>(h);
    const std::string& f = files[o.path];
    done = static_cast<uint32_t>(std::min<size_t>(count, f.size() - std::min(o.pos, f.size())));
    std::memcpy(buf, f.data() + o.pos, done);
    o.pos += done;
    return true;
  }
  bool Write(TFileHandle h, const void* data, uint32_t count, uint32_t& done) override {
    done = 0;
    const int n = static_cast<int>(writes.size());
    written.push_back(static_cast<Open*>(h)->path);
    std::string& file = files[static_cast<Open*>(h)->path];
    const size_t end = static_cast<Open*>(h)->pos + count;
    if (n == failWriteAt || (failWritesFrom >= 0 && n >= failWritesFrom) || end > diskQuota ||
        (heldOpen.count(static_cast<Open*>(h)->path) && end > heldLockedFrom)) {
      writes.push_back(0);
      return false;
    }
    writes.push_back(count);
    Open& o = *static_cast<Open*>(h);
    if (file.size() < o.pos + count) file.resize(o.pos + count);
    file.replace(o.pos, count, static_cast<const char*>(data), count);
    o.pos += count;
    done = count;
    return true;
  }
  bool Close(TFileHandle) override {
    ++closes;
    return !failClose;
  }
  bool AppendTail(const char* path, const void* data, uint32_t count) override {
    if (failAppend || !files.count(path)) return false;
    tails.push_back(count);
    files[path].append(static_cast<const char*>(data), count);
    return true;
  }
  TPathKind Examine(const char* path) override {
    if (folders.count(path) || devices.count(path)) return TPathKind::Other;
    if (!files.count(path)) return TPathKind::Missing;
    if (readOnly.count(path)) return TPathKind::ReadOnly;
    return linked.count(path) ? TPathKind::Linked : TPathKind::File;
  }
  TPathLock AcquirePath(const char*) override {
    if (failAcquire) return nullptr;
    ++exclusions;
    return this;
  }
  void ReleasePath(TPathLock) override { --exclusions; }
  TFileHandle OpenShared(const char* path) override {
    Excluded();
    return OpenRead(path);
  }
  TFileHandle CreateBeside(const char* path, std::string& tail) override {
    const std::string p(path);
    const std::string folder = p.substr(0, p.find_last_of('\\') + 1);
    if (failCreateBeside || missingFolders.count(folder)) return nullptr;
    tail = ".~kx" + std::to_string(temps++);
    files[p + tail].clear();
    return NewHandle((p + tail).c_str());
  }
  bool Flush(TFileHandle) override { return !failFlush; }
  bool ReplaceByBeside(const char* path, const std::string& tail) override {
    Excluded();
    const std::string from = path + tail;
    if (failReplace || heldOpen.count(path) || Examine(path) == TPathKind::Other || !files.count(from)) return false;
    files[path] = std::move(files[from]);
    files.erase(from);
    return true;
  }
  bool RemoveBeside(const char* path, const std::string& tail) override { return files.erase(path + tail) > 0; }
  void RemoveLeftBeside(const char* path) override {
    Excluded();
    const std::string left = std::string(path) + ".~kx";
    for (auto f = files.lower_bound(left); f != files.end() && f->first.compare(0, left.size(), left) == 0;)
      f = files.erase(f);
  }
  TFileHandle OpenInPlace(const char* path) override {
    Excluded();
    if (!files.count(path) || readOnly.count(path)) return nullptr;
    return NewHandle(path);
  }
  bool MoveTo(TFileHandle h, uint32_t at) override {
    static_cast<Open*>(h)->pos = at;
    return true;
  }
  bool EndHere(TFileHandle h) override {
    Open& o = *static_cast<Open*>(h);
    files[o.path].resize(o.pos);
    return true;
  }
  // How often the path was opened or created.
  size_t OpensOf(const std::string& path) const { return static_cast<size_t>(std::count(opened.begin(), opened.end(), path)); }

 private:
  void Excluded() {
    if (exclusions == 0) ++unexcluded;
  }
  TFileHandle NewHandle(const char* path) {
    opened.push_back(path);
    handles.push_back(std::make_unique<Open>());
    handles.back()->path = path;
    return handles.back().get();
  }
};

struct FakeSettingsWindow : ISettingsWindow {
  FakeUpDown upDownH{kHorScaleMin, kHorScaleMax}, upDownV{kScaleMin, kScaleMax};
  bool testVisible = false;
  TFontSpec font{"Arial", 8, 0};
  TWindowPlacement placement{};
  bool stayOnTop = false;

  IUpDown& UpDownHScale() override { return upDownH; }
  IUpDown& UpDownVScale() override { return upDownV; }
  bool TestButtonVisible() const override { return testVisible; }
  void SetTestButtonVisible(bool on) override { testVisible = on; }
  TFontSpec RulerFont() const override { return font; }
  TWindowPlacement Placement() const override { return placement; }
  bool StayOnTop() const override { return stayOnTop; }
};

// A window's fields (zeroed, on the heap) with its settings view and an
// in-memory file system.
struct SettingsFixture {
  std::unique_ptr<TMainFormFields> fields{new TMainFormFields()};
  TMainFormFields& W = *fields;
  TOscilloscope& R = W.FOsc;
  FakeSettingsWindow win;
  FakeFileSystem fs;

  SettingsFixture() {
    W.FStartDir = "C:\\work";
    W.FIniFileName = "Vexa_Panel.ini";
  }
  std::string Path() const { return "C:\\work\\Vexa_Panel.ini"; }
  // Loads from a file holding these lines (CR LF added).
  void LoadFrom(std::initializer_list<std::string> lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    fs.files[Path()] = text;
    Load();
  }
  void Load() { LoadScopeSettings(W, win, fs); }
  void Save() { SaveScopeSettings(W, win, fs); }
};
