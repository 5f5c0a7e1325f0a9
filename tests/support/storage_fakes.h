// Fakes for the storage tests: an in-memory file system for T_RTFile that
// records each write, an in-memory INI store that can refuse writes, and the
// window as the settings see it.
#pragma once

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/osc_ring.h"
#include "platform/storage_ports.h"
#include "storage/ini_file.h"
#include "storage/scope_settings.h"
#include "tests/support/fakes.h"
#include "storage/main_form_fields.h"

struct FakeFileSystem : IRTFileSystem {
  std::map<std::string, std::string> files;
  std::string curDir = "C:\\work";
  uint32_t sectorSize = 512;
  bool geometryFails = false;
  int failWriteAt = -1;              // index of the handle write that fails
  bool failClose = false, failAppend = false, failRead = false;

  // What happened.
  std::vector<uint32_t> writes;      // size of each handle write
  std::vector<uint32_t> reads;       // size asked by each read
  std::vector<std::string> roots;    // roots of the geometry queries
  std::vector<std::string> opened;   // paths opened or created
  std::vector<uint32_t> tails;       // size of each tail appended at close
  bool lastUnbuffered = false;
  int closes = 0;

  struct Open {
    std::string path;
    size_t pos = 0;
  };
  std::vector<std::unique_ptr<Open>> handles;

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
    if (!files.count(path)) return nullptr;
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
    if (static_cast<int>(writes.size()) == failWriteAt) {
      writes.push_back(0);
      return false;
    }
    writes.push_back(count);
    files[static_cast<Open*>(h)->path].append(static_cast<const char*>(data), count);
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

 private:
  TFileHandle NewHandle(const char* path) {
    opened.push_back(path);
    handles.push_back(std::make_unique<Open>());
    handles.back()->path = path;
    return handles.back().get();
  }
};

struct FakeIniStore : IIniStore {
  std::map<std::string, std::string> files;
  int savesLeft = -1;                // saves that succeed before every later one fails; -1: all
  int saves = 0, loads = 0;

  bool Load(const std::string& path, std::string& content) override {
    ++loads;
    auto it = files.find(path);
    if (it == files.end()) return false;
    content = it->second;
    return true;
  }
  bool Save(const std::string& path, const std::string& content) override {
    if (savesLeft == 0) return false;
    if (savesLeft > 0) --savesLeft;
    ++saves;
    files[path] = content;
    return true;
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
// in-memory settings store.
struct SettingsFixture {
  std::unique_ptr<TMainFormFields> fields{new TMainFormFields()};
  TMainFormFields& W = *fields;
  TOscilloscope& R = W.FOsc;
  FakeSettingsWindow win;
  FakeIniStore store;

  SettingsFixture() {
    W.FStartDir = "C:\\work";
    W.FIniFileName = "Vexa_Panel.ini";
  }
  std::string Path() const { return "C:\\work\\Vexa_Panel.ini"; }
  // Loads from a file holding these lines (CR LF added).
  void LoadFrom(std::initializer_list<std::string> lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    store.files[Path()] = text;
    Load();
  }
  void Load() { LoadScopeSettings(W, win, store); }
  void Save() { SaveScopeSettings(W, win, store); }
};
