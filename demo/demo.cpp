// Demo client of Kalvitrex.dll, built as any client is, from Kalvitrex.h and
// the import library: opens two scopes (one fed directly, one through its
// input ring), shows them and feeds a live three-beam signal with an external
// trigger input.
//
//   kalvitrex_demo.exe [--empty] [--pose] [seconds]
// With seconds, it runs that long; without, until its own small window is
// closed. It then destroys the scopes and exits with code 0. --empty shows
// one scope with the default settings and feeds it nothing. --pose holds
// still once, with every trace whole, for a screenshot: it prints the screen
// size and each scope's trace area, then the line "still", and goes on when
// the file screenshot-taken appears in the current folder (at most 10 s).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Kalvitrex.h"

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
    "TriggerSource=3\r\n"
    "ExtrnTriggerLevel=0.5\r\n"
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

// Handles every pending message of the calling thread.
void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// Handles messages for about ms milliseconds.
void PumpFor(DWORD ms) {
  const DWORD start = GetTickCount();
  do {
    PumpMessages();
    Sleep(10);
  } while (GetTickCount() - start < ms);
}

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

// The trace area of scope k in screen pixels: the child window of the scope's
// window that has the size of its trace area.
struct Area {
  RECT scope, found;
  int width, height;
  bool ok;
};

BOOL CALLBACK FindTraceArea(HWND w, LPARAM p) {
  Area& a = *reinterpret_cast<Area*>(p);
  RECT c;
  GetClientRect(w, &c);
  if (c.right != a.width || c.bottom != a.height) return TRUE;
  GetWindowRect(w, &a.found);
  a.ok = true;
  return FALSE;
}

BOOL CALLBACK FindScopeWindow(HWND w, LPARAM p) {
  Area& a = *reinterpret_cast<Area*>(p);
  RECT r;
  GetWindowRect(w, &r);
  if (r.left == a.scope.left && r.top == a.scope.top) EnumChildWindows(w, FindTraceArea, p);
  return !a.ok;
}

void PrintTraceArea(int k) {
  Area a{};
  a.scope.left = ScopeGetFormLeft(k);
  a.scope.top = ScopeGetFormTop(k);
  a.width = ScopeGetScreenWidth(k) + 4;
  a.height = ScopeGetScreenHeight(k);
  EnumThreadWindows(GetCurrentThreadId(), FindScopeWindow, reinterpret_cast<LPARAM>(&a));
  if (a.ok)
    std::printf("scope %d trace area %ld %ld %d %d\n", k, a.found.left, a.found.top, a.width, a.height);
  else
    std::printf("scope %d trace area not found\n", k);
}

// Holds still for a screenshot: the screen and the trace areas, then "still";
// goes on when the screenshot has been taken.
void Pose(const std::vector<int>& scopes) {
  PumpFor(500);   // the input ring drains, the drawing clocks draw what is left
  std::printf("screen %d %d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  for (int k : scopes) PrintTraceArea(k);
  std::printf("still\n");
  std::fflush(stdout);
  const DWORD start = GetTickCount();
  while (GetFileAttributesA("screenshot-taken") == INVALID_FILE_ATTRIBUTES && GetTickCount() - start < 10000)
    PumpFor(20);
  DeleteFileA("screenshot-taken");
}

// Samples that one sweep of scope k spans.
double SweepSamples(int k) {
  const int cell = ScopeGetCellPixelSize(k);
  return cell > 0 ? ScopeGetScreenWidth(k) * ScopeGetCellSampleSize(k) / cell : 0.0;
}

// One scope with the default settings but for its place, shown and left empty.
int ShowEmptyScope(const std::string& dir, double seconds, bool pose) {
  const std::string ini = dir + "\\Kalvitrex_demo_empty.ini";
  FILE* f = std::fopen(ini.c_str(), "wb");
  if (!f) return 1;
  std::fputs("[Oscilloscope]\r\nScopeFormTop=20\r\nScopeFormLeft=20\r\n", f);
  std::fclose(f);
  if (AtOpenLib(0) != 4) return 1;
  const int k = ScopeCreate(0, ini.c_str(), nullptr);
  if (k <= 0 || ScopeShow(k) != k) return 1;
  const DWORD start = GetTickCount();
  if (pose) Pose({k});
  while (GetTickCount() - start < seconds * 1000) PumpFor(10);
  ScopeDestroy(k);
  PumpFor(100);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool empty = false, pose = false;
  double seconds = 0.0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--empty") empty = true;
    else if (arg == "--pose") pose = true;
    else seconds = std::atof(argv[i]);
  }
  DeleteFileA("screenshot-taken");
  const std::string dir = ProgramDir();
  if (empty) return ShowEmptyScope(dir, seconds > 0 ? seconds : 5, pose);
  const std::string ini = dir + "\\Kalvitrex_demo.ini";
  if (!WriteSettings(ini)) {
    std::fprintf(stderr, "cannot write %s\n", ini.c_str());
    return 1;
  }
  if (AtOpenLib(0) != 4) return 1;
  const int direct = ScopeCreate(0, ini.c_str(), "Direct");
  const int dump = ScopeCreate(0, ini.c_str(), "Dump");
  if (direct <= 0 || dump <= 0) {
    std::fprintf(stderr, "ScopeCreate failed: %d %d\n", direct, dump);
    return 1;
  }
  ScopeShow(direct);
  ScopeShow(dump);
  HWND own = seconds > 0 ? nullptr : DemoWindow();
  PumpFor(100);

  // Both scopes trigger on the external pulse, once every `period` time
  // steps: a whole number of signal periods, longer than either sweep by a
  // tenth. Each sweep so ends, and waits with its whole trace shown, before
  // the next pulse; the pose stops feeding just before a pulse.
  const long long kSignal = 400;
  const double longest = std::max(SweepSamples(direct), SweepSamples(dump));
  const long long period = kSignal * (static_cast<long long>(longest * 1.1) / kSignal + 1);

  const double kPi = 3.14159265358979323846;
  const DWORD start = GetTickCount();
  bool posed = !pose;
  long long t = 0;
  while (!gQuit) {
    if (seconds > 0 && (GetTickCount() - start) >= seconds * 1000) break;
    // About 100000 time steps a second, in slices between message handling;
    // the slice before the pose ends just before a pulse.
    const bool poseNow = !posed && GetTickCount() - start >= 2000;
    const long long end = poseNow ? (t / period + 1) * period : t + 1000;
    for (; t < end; ++t) {
      const double phase = 2 * kPi * (t % kSignal) / kSignal;
      const double noise = (std::rand() % 1000) / 10000.0 - 0.05;
      const double v[3] = {1.5 * std::sin(phase) + noise,           // beam 0: a sine
                           (t % kSignal) < kSignal / 2 ? 0.8 : -0.8,  // beam 1: a square wave
                           ((t % (kSignal / 2)) / 100.0) - 1.0};      // beam 2: a saw
      const double ext = (t % period) < 20 ? 1.0 : 0.0;              // external trigger pulse
      ExternalNext(direct, &ext);
      ShowNext(direct, v);
      ExternalNext(dump, &ext);
      ShowNext(dump, v);
    }
    if (poseNow) {
      Pose({direct, dump});
      posed = true;
    }
    PumpMessages();
    Sleep(10);
  }
  std::printf("fed %lld time steps to each of 2 scopes\n", t);
  ScopeDestroy(direct);
  ScopeDestroy(dump);
  PumpFor(100);
  if (own) DestroyWindow(own);
  return 0;
}
