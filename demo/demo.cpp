// Demo client of Kalvitrex.dll: loads the library as any client does, opens
// two scopes (one fed directly, one through its input ring), shows them and
// feeds a live three-beam signal with an external trigger input.
//
//   kalvitrex_demo.exe [seconds]
//   kalvitrex_demo.exe --empty seconds
// With seconds, it runs that long; without, until its own small window is
// closed. It then destroys the scopes and exits with code 0. --empty shows
// one scope with the default settings and feeds it nothing.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "demo/kalvitrex_client.h"

namespace {

// The demo's settings, written next to the program: one section pair per
// scope, told apart by the section suffix.
const char kSettings[] =
    "[Oscilloscope_Direct]\r\n"
    "OscOscCaption=Kalvitrex demo: direct intake\r\n"
    "ScopeInputDumpSize=0\r\n"
    "TriggerEnable=1\r\n"
    "TriggerSource=3\r\n"
    "ExtrnTriggerLevel=0.5\r\n"
    "TimeSamplesPerCell=20\r\n"
    "Beam0VertScale=1\r\n"
    "Beam1VertScale=1\r\n"
    "Beam2VertScale=1\r\n"
    "Beam1VertOffset=-2\r\n"
    "Beam2VertOffset=2\r\n"
    "ScopeFormTop=10\r\n"
    "ScopeFormLeft=10\r\n"
    "ScopeFormHeight=480\r\n"
    "ScopeFormWidth=760\r\n"
    "[Oscilloscope_Dump]\r\n"
    "OscOscCaption=Kalvitrex demo: dump intake\r\n"
    "ScopeInputDumpSize=32000\r\n"
    "TriggerEnable=1\r\n"
    "TriggerSource=0\r\n"
    "FirstTriggerLevel=0\r\n"
    "TimeSamplesPerCell=50\r\n"
    "Beam0VertScale=1\r\n"
    "Beam1VertScale=2\r\n"
    "Beam2VertScale=1\r\n"
    "ShowOscJaggies=1\r\n"
    "ScopeFormTop=500\r\n"
    "ScopeFormLeft=10\r\n"
    "ScopeFormHeight=480\r\n"
    "ScopeFormWidth=760\r\n";

std::string ProgramDir() {
  char path[MAX_PATH] = {};
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string p(path, n);
  size_t slash = p.find_last_of("\\/");
  return slash == std::string::npos ? std::string(".") : p.substr(0, slash);
}

bool WriteSettings(const std::string& file) {
  FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(kSettings, 1, sizeof kSettings - 1, f) == sizeof kSettings - 1;
  return std::fclose(f) == 0 && ok;
}

bool gQuit = false;

LRESULT CALLBACK DemoProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_DESTROY) gQuit = true;
  return DefWindowProcA(w, m, wp, lp);
}

HWND DemoWindow() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DemoProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = "KalvitrexDemo";
  RegisterClassA(&wc);
  HWND w = CreateWindowA("KalvitrexDemo", "Kalvitrex demo: close to end", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                         790, 10, 300, 80, nullptr, nullptr, wc.hInstance, nullptr);
  ShowWindow(w, SW_SHOWNOACTIVATE);
  return w;
}

}  // namespace

// One scope with the default settings but for its place, shown and left empty.
int ShowEmptyScope(KalvitrexApi& kx, const std::string& dir, double seconds) {
  const std::string ini = dir + "\\Kalvitrex_demo_empty.ini";
  FILE* f = std::fopen(ini.c_str(), "wb");
  if (!f) return 1;
  std::fputs("[Oscilloscope]\r\nScopeFormTop=20\r\nScopeFormLeft=20\r\n", f);
  std::fclose(f);
  if (kx.AtOpenLib(0) != 4) return 1;
  const int k = kx.ScopeCreate(0, ini.c_str(), nullptr);
  if (k <= 0 || kx.ScopeShow(k) != k) return 1;
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < seconds * 1000) {
    PumpMessages();
    Sleep(10);
  }
  kx.ScopeDestroy(k);
  for (int i = 0; i < 20; ++i) { PumpMessages(); Sleep(5); }
  return 0;
}

int main(int argc, char** argv) {
  const bool empty = argc > 1 && std::string(argv[1]) == "--empty";
  if (empty) --argc, ++argv;
  const double seconds = argc > 1 ? std::atof(argv[1]) : 0.0;
  KalvitrexApi kx;
  const std::string dir = ProgramDir();
  if (!kx.Load((dir + "\\Kalvitrex.dll").c_str()) && !kx.Load("Kalvitrex.dll")) {
    std::fprintf(stderr, "cannot load Kalvitrex.dll\n");
    return 1;
  }
  if (empty) return ShowEmptyScope(kx, dir, seconds > 0 ? seconds : 5);
  const std::string ini = dir + "\\Kalvitrex_demo.ini";
  if (!WriteSettings(ini)) {
    std::fprintf(stderr, "cannot write %s\n", ini.c_str());
    return 1;
  }
  if (kx.AtOpenLib(0) != 4) return 1;
  const int direct = kx.ScopeCreate(0, ini.c_str(), "Direct");
  const int dump = kx.ScopeCreate(0, ini.c_str(), "Dump");
  if (direct <= 0 || dump <= 0) {
    std::fprintf(stderr, "ScopeCreate failed: %d %d\n", direct, dump);
    return 1;
  }
  kx.ScopeShow(direct);
  kx.ScopeShow(dump);
  HWND own = seconds > 0 ? nullptr : DemoWindow();

  const double kPi = 3.14159265358979323846;
  const DWORD start = GetTickCount();
  long long t = 0, fed = 0;
  while (!gQuit) {
    if (seconds > 0 && (GetTickCount() - start) >= seconds * 1000) break;
    // About 100000 time steps a second, in slices between message handling.
    for (int i = 0; i < 1000; ++i, ++t) {
      const double phase = 2 * kPi * (t % 400) / 400.0;
      const double noise = (std::rand() % 1000) / 10000.0 - 0.05;
      const double v[3] = {1.5 * std::sin(phase) + noise,          // beam 0: a sine
                           (t % 400) < 200 ? 0.8 : -0.8,           // beam 1: a square wave
                           ((t % 250) / 125.0) - 1.0};             // beam 2: a saw
      const double ext = (t % 400) < 20 ? 1.0 : 0.0;               // external trigger pulse
      kx.ExternalNext(direct, &ext);
      kx.ShowNext(direct, v);
      kx.ExternalNext(dump, &ext);
      kx.ShowNext(dump, v);
      ++fed;
    }
    PumpMessages();
    Sleep(10);
  }
  std::printf("fed %lld time steps to each of 2 scopes\n", fed);
  kx.ScopeDestroy(direct);
  kx.ScopeDestroy(dump);
  for (int i = 0; i < 20; ++i) { PumpMessages(); Sleep(5); }
  if (own) DestroyWindow(own);
  return 0;
}
