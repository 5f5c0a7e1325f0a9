// The INI engine on any bytes: reading never fails, a write reads back and
// changes no other section, whether it replaces the file or is written in
// place, a failed update leaves the file as it was; and a scope's settings
// load from any file with every value inside its limits.
// A byte 0x01 followed by a byte c stands for kRun bytes c (twice at most,
// to keep runs quick), so that lines past the longest value kept come up;
// the seeds bring keys repeated in one section.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "storage/ini_file.h"
#include "storage/scope_settings.h"
#include "tests/support/storage_fakes.h"

namespace {

constexpr size_t kRun = kIniMaxValueLen + 50;

const char* const kSections[] = {"Oscilloscope", "Miscellaneous", "A", ""};
const char* const kKeys[] = {"GridCellPixelsSize", "k", "K", "x", "ReadDelayPerSample"};

void CheckEngine(const std::string& content, uint8_t pick) {
  FakeFileSystem fs;
  fs.files["f"] = content;
  TIniFile ini("f", fs);
  std::string before[4][5];
  for (int s = 0; s < 4; ++s)
    for (int k = 0; k < 5; ++k) {
      before[s][k] = ini.ReadString(kSections[s], kKeys[k], "<none>");
      if (before[s][k].size() > kIniMaxValueLen) std::abort();
    }

  const int ws = pick % 4, wk = (pick / 4) % 5;
  const std::string value = "v" + std::to_string(pick);
  ini.WriteString(kSections[ws], kKeys[wk], value);
  // Held open by another program, the file is written in place.
  const bool held = pick & 0x40;
  if (held) fs.heldOpen.insert("f");
  if (pick & 0x80) {
    // Every update fails: the file stays byte for byte. Refused either way,
    // the rename gives way to writing in place, which the holder's lock
    // refuses too.
    fs.failReplace = !held;
    fs.heldOpen.insert("f");
    fs.heldLockedFrom = 0;
    bool raised = false;
    try {
      ini.UpdateFile();
    } catch (const EIniWriteError&) {
      raised = true;
    }
    if (!raised || fs.files.size() != 1 || fs.files["f"] != content) std::abort();
    return;
  }
  ini.UpdateFile();
  TIniFile again("f", fs);
  for (int s = 0; s < 4; ++s)
    for (int k = 0; k < 5; ++k) {
      std::string now = again.ReadString(kSections[s], kKeys[k], "<none>");
      // "k" and "K" are one key; the empty section name may be shadowed by a
      // "[]" the file already had.
      bool same = s == ws && (k == wk || (wk == 1 && k == 2) || (wk == 2 && k == 1));
      if (same && kSections[s][0] != '\0' && now != value) std::abort();
      if (s != ws && now != before[s][k]) std::abort();
    }
}

bool Within(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

void CheckSettings(const std::string& content, uint8_t pick) {
  // One window for all runs: a load sets every value checked below, and a
  // fresh megabyte-sized record per run would slow the fuzzer tenfold.
  static SettingsFixture& f = *new SettingsFixture();
  f.W.FIniSectionSuffix = pick & 1 ? "A" : "";
  f.fs = FakeFileSystem();   // it records every call: a fresh one for each run
  f.fs.files[f.Path()] = content;
  f.Load();
  const TOscilloscope& R = f.R;
  const int32_t d = f.W.FDumpCapacity;
  bool ok = Within(f.W.FSets.OscVrulFontSize, 6, 18) && (f.W.FSets.OscVrulFontStyle & ~3) == 0 &&
            Within(R.GridCellPixelsSize, 10, 150) && Within(R.BfrSmplSize, 2048, 10000000) &&
            (d == 0 || Within(d, 32000, 67000000)) && f.W.FDumpMode == (d != 0) &&
            R.TriggerSource <= 3 && Within(R.TriggerEnable, -1, 1) && R.ScopeAutoSweepDivider >= 1 &&
            Within(f.win.upDownH.pos, kHorScaleMin, kHorScaleMax) &&
            f.win.upDownV.pos == R.VertScaleIdx[0] && (R.CreateSecondBeam || !R.ShowSecondBeam) &&
            (R.CreateThirdBeam || !R.ShowThirdBeam) && R.BuffersRecordType <= 1 &&
            f.W.FCaptionText.size() <= kIniMaxValueLen;
  for (int b = 0; b < 3; ++b)
    ok = ok && Within(R.VertScaleIdx[b], kScaleMin, kScaleMax) &&
         R.BeamVertScale[b] == OscStepScale(R.VertScaleIdx[b]) &&
         R.BeamVertOffset[b] >= -1e10 && R.BeamVertOffset[b] <= 1e10;
  for (double level : R.SourceTriggerLevel) ok = ok && level == level;
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks what is written; the rest is the file.
  std::string content;
  int runs = 0;
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == 1 && i + 1 < size && runs++ < 2) content.append(kRun, static_cast<char>(data[++i]));
    else content += static_cast<char>(data[i]);
  }
  CheckEngine(content, data[0]);
  CheckSettings(content, data[0]);
  return 0;
}
