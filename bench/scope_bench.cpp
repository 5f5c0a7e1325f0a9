// Feeding throughput of a shown three-beam scope under Wine, in the four
// workloads a sweep-oscilloscope comparison uses: fed on the window's own
// thread (direct intake, messages handled after every 1000 samples) or from a
// producer thread (dump intake), at 20 and at 20000 samples per cell, 784
// drawn columns, 40 px cells. Samples are fed for a fixed time; the clock
// stops when the last sample has been taken, drawn and shown.
//
//   scope_bench WORKLOAD [seconds] [polyline-optimize 0|1] [without]
//   WORKLOAD: gui20, thread20, gui20000, thread20000
//   without: "drawing" (the engine draws on a canvas that does nothing) or
//   "clock" (arming the drawing clock does nothing; what is pending at the
//   end is drawn then), for attributing the time by elimination.
// Prints one line: "ours WORKLOAD opt N: S samples/s, T ns/sample (n samples, s)".
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "library/exports.h"
#include "window/slot_table.h"
#include "platform/win32/pump.h"
#include "engine/osc.h"
#include "bench/wall_clock.h"
#include "window/main_form.h"

namespace {

// Beam values in units; 50 units per 40 px cell draws them at the pixel
// heights of a 1 px-per-unit plot of a 100-unit sine, a 100-unit sawtooth
// and an 80-unit square wave. The sine is stepped by a rotation, exact at
// the start of each block: the C library's sin costs more than a scope's
// sample here.
class Signal {
 public:
  // The samples i .. i + n - 1 into v (three values each).
  void Block(long i, int n, double* v) {
    double s = std::sin(i * 0.01), c = std::cos(i * 0.01);
    const double ds = std::sin(0.01), dc = std::cos(0.01);
    for (int j = 0; j < n; ++j, ++i, v += 3) {
      v[0] = 125.0 * s;
      v[1] = 1.25 * (i % 200) - 125.0;
      v[2] = (i / 250) % 2 ? 100.0 : -100.0;
      const double s2 = s * dc + c * ds;
      c = c * dc - s * ds;
      s = s2;
    }
  }
};

constexpr int kBlock = 1000;

class NoCanvas : public ICanvas {
 public:
  void Lock() override {}
  void Unlock() override {}
  TColor PenColor() const override { return 0; }
  void SetPenColor(TColor) override {}
  int32_t PenWidth() const override { return 0; }
  void SetPenWidth(int32_t) override {}
  uint8_t PenStyle() const override { return 0; }
  void SetPenStyle(uint8_t) override {}
  void SetBrushColor(TColor) override {}
  int32_t Rop2() const override { return kRopCopyPen; }
  void SetRop2(int32_t) override {}
  void SetFont(const char*, int32_t, uint8_t, bool) override {}
  void SetFontColor(TColor) override {}
  void FillRect(const TRect&) override {}
  void InvertRect(const TRect&) override {}
  void MoveTo(int32_t, int32_t) override {}
  void LineTo(int32_t, int32_t) override {}
  TPoint PenPos() const override { return {0, 0}; }
  void Polyline(const TPoint*, int32_t) override {}
  TRect ClipRect() const override { return {0, 0, 0, 0}; }
  TSize TextExtent(const char*) override { return {0, 0}; }
  void TextOut(int32_t, int32_t, const char*) override {}
};

class NoTimer : public ITimer {
 public:
  void SetInterval(uint32_t) override {}
  uint32_t Interval() const override { return 50; }

 protected:
  void Arm() override {}
  void Disarm() override {}
};

std::string SettingsFile(bool dump, int spc, int optimize) {
  char dir[MAX_PATH];
  GetTempPathA(MAX_PATH, dir);
  std::string path = std::string(dir) + "kx_scope_bench.ini";
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fprintf(f,
               "[Oscilloscope]\r\nScopeInputDumpSize=%d\r\nTimeSamplesPerCell=%d\r\n"
               "Beam0VertScale=50\r\nBeam1VertScale=50\r\nBeam2VertScale=50\r\n"
               "ScopePolylineOptimize=%d\r\n",
               dump ? 262144 : 0, spc, optimize);
  std::fclose(f);
  return path;
}

// Everything plotted has been drawn: nothing waits in the current buffers.
bool Drawn(TMain_Form& f, int k) {
  kxw::Guard data(*Slots.SlotDataLock[k]);
  const TOscilloscope& R = f.FOsc;
  return R.TraceCount[0][R.CurBuf] == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: scope_bench gui20|thread20|gui20000|thread20000 [seconds] [optimize]\n");
    return 2;
  }
  const std::string name = argv[1];
  const bool dump = name.rfind("thread", 0) == 0;
  const int spc = std::atoi(name.c_str() + (dump ? 6 : 3));
  const double seconds = argc > 2 ? std::atof(argv[2]) : 5.0;
  const int optimize = argc > 3 ? std::atoi(argv[3]) : 0;
  const std::string without = argc > 4 ? argv[4] : "";
  if (spc <= 0 || seconds <= 0) return 2;
  if (AtOpenLib(0) != 4) return 1;

  const int k = ScopeCreate(0, SettingsFile(dump, spc, optimize).c_str(), nullptr);
  if (k < 1) return 1;
  ScopeShow(k);
  TMain_Form& f = *Slots.SlotForms[k].load();
  kxw::PumpFor(200);
  NoCanvas noCanvas;
  NoTimer noTimer;
  ICanvas* const canvas = f.FOsc.PlotCanvas;
  ITimer* const clock = f.FOsc.PTimerOscStart;
  {
    kxw::Guard data(*Slots.SlotDataLock[k]);
    if (without == "drawing") f.FOsc.PlotCanvas = &noCanvas;
    if (without == "clock") f.FOsc.PTimerOscStart = &noTimer;
  }

  long n = 0;
  const double t0 = WallSeconds();
  if (!dump) {
    Signal sig;
    static double v[3 * kBlock];
    while (WallSeconds() - t0 < seconds) {
      sig.Block(n, kBlock, v);
      for (int j = 0; j < kBlock; ++j, ++n) ShowNext(k, v + 3 * j);
      kxw::ProcessMessages();
    }
  } else {
    std::atomic<bool> done{false};
    std::thread producer([&] {
      Signal sig;
      static double v[3 * kBlock];
      long i = 0;
      while (WallSeconds() - t0 < seconds) {
        sig.Block(i, kBlock, v);
        for (int j = 0; j < kBlock; ++j, ++i) ShowNext(k, v + 3 * j);
      }
      n = i;
      done = true;
    });
    kxw::PumpUntil([&] { return done.load(); }, 600000);
    producer.join();
    kxw::PumpUntil([&] { return f.FDumpReadIndex.load() == f.FDumpWriteIndex.load(); }, 600000);
  }
  {
    kxw::Guard data(*Slots.SlotDataLock[k]);
    f.FOsc.PTimerOscStart = clock;
    if (!without.empty()) OscFlush(f.FOsc);
    f.FOsc.PlotCanvas = canvas;
  }
  kxw::PumpUntil([&] { return Drawn(f, k) && !f.OscPaintBox.ShowPending(); }, 10000);
  const double elapsed = WallSeconds() - t0;
  ScopeDestroy(k);
  kxw::PumpFor(50);

  std::printf("ours %s opt %d%s%s: %.0f samples/s, %.1f ns/sample (%ld samples, %.3f s)\n", name.c_str(),
              optimize, without.empty() ? "" : " without ", without.c_str(), n / elapsed, elapsed * 1e9 / n, n, elapsed);
  return 0;
}
