// What a settings save and a settings load cost on real files under Wine: a
// file shared by three scopes (suffixes A, B, C) and another program's
// section; each save writes all the keys of one scope, each load reads them.
//   settings_bench [saves]
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/wall_clock.h"
#include "engine/osc_ring.h"
#include "storage/ini_file.h"
#include "storage/main_form_fields.h"
#include "storage/scope_settings.h"
#include "storage/win32/rtfile_win32.h"

namespace {

// The window as the settings see it: fixed controls and placement.
class BenchWindow : public ISettingsWindow {
 public:
  IUpDown& UpDownHScale() override { return h_; }
  IUpDown& UpDownVScale() override { return v_; }
  bool TestButtonVisible() const override { return false; }
  void SetTestButtonVisible(bool) override {}
  TFontSpec RulerFont() const override { return {"Arial", 8, 0}; }
  TWindowPlacement Placement() const override { return {100, 200, 400, 600}; }
  bool StayOnTop() const override { return false; }

 private:
  class UpDown : public IUpDown {
   public:
    UpDown(int32_t lo, int32_t hi) : lo_(lo), hi_(hi) {}
    int32_t Position() const override { return pos_; }
    void SetPosition(int32_t p) override { pos_ = p; }
    int32_t Min() const override { return lo_; }
    int32_t Max() const override { return hi_; }

   private:
    int32_t lo_, hi_, pos_ = 0;
  };
  UpDown h_{kHorScaleMin, kHorScaleMax}, v_{kScaleMin, kScaleMax};
};

}  // namespace

int main(int argc, char** argv) {
  const int saves = argc > 1 ? std::atoi(argv[1]) : 300;
  char dir[MAX_PATH];
  GetTempPathA(MAX_PATH, dir);
  const std::string path = std::string(dir) + "kx_settings_bench.ini";
  DeleteFileA(path.c_str());
  IRTFileSystem& files = Win32FileSystem();
  {
    TIniFile other(path, files);
    for (int i = 0; i < 50; ++i) other.WriteString("Other", "key" + std::to_string(i), "value");
    other.UpdateFile();
  }
  BenchWindow win;
  const char* suffixes[] = {"A", "B", "C"};
  std::unique_ptr<TMainFormFields> scopes[3];
  for (int i = 0; i < 3; ++i) {
    scopes[i].reset(new TMainFormFields());
    scopes[i]->FIniFileName = path;
    scopes[i]->FIniSectionSuffix = suffixes[i];
    LoadScopeSettings(*scopes[i], win, files);
    SaveScopeSettings(*scopes[i], win, files);
  }
  double t0 = WallSeconds();
  for (int n = 0; n < saves; ++n) {
    TMainFormFields& W = *scopes[n % 3];
    W.FOsc.GridCellPixelsSize = 10 + n % 140;
    SaveScopeSettings(W, win, files);
  }
  const double saveSeconds = WallSeconds() - t0;
  t0 = WallSeconds();
  for (int n = 0; n < saves; ++n) LoadScopeSettings(*scopes[n % 3], win, files);
  const double loadSeconds = WallSeconds() - t0;
  std::printf("settings save: %.0f us, load: %.0f us (mean of %d each, one file of three scopes)\n",
              saveSeconds / saves * 1e6, loadSeconds / saves * 1e6, saves);
  DeleteFileA(path.c_str());
  return 0;
}
