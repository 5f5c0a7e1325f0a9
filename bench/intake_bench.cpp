// Intake throughput of the exported ShowNext under Wine: the dump path with
// the worker draining, the direct path, and the dump path signalling the
// worker's event on every call (what waking only a sleeping worker saves).
// The library core is linked in, so the comparison switch is reachable; the
// exports are the same functions the DLL exports.
#include <atomic>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include "library/exports.h"
#include "window/slot_table.h"
#include "platform/win32/pump.h"
#include "window/dump_worker.h"
#include "bench/wall_clock.h"
#include "window/main_form.h"

namespace {

// Writes the one fixed file in the temp folder, replacing what the previous run left there. The
// caller's lines go under the section header, so each must carry its own CRLF.
std::string SettingsFile(const char* lines) {
  char dir[MAX_PATH];
  GetTempPathA(MAX_PATH, dir);
  std::string path = std::string(dir) + "kx_intake_bench.ini";
  FILE* f = std::fopen(path.c_str(), "wb");
  std::string text = std::string("[Oscilloscope]\r\n") + lines;
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  return path;
}

// Both rates share one start; they differ in where the clock stops.
struct DumpResult { double callsPerSec, takenPerSec; };

DumpResult DumpPath(int n, bool signalEvery) {
  // Set before the scope exists, so the whole run uses one signalling mode.
  TDumpTrd::SignalEveryRecord = signalEvery;
  const int k = ScopeCreate(0, SettingsFile("ScopeInputDumpSize=32000\r\n").c_str(), nullptr);
  ScopeShow(k);
  TMain_Form& f = *Slots.SlotForms[k].load();
  kxw::PumpFor(50);
  // The producer stores t1 before it sets done, and t1 is read here only after the join, so the
  // plain double needs no lock.
  std::atomic<bool> done{false};
  double t0 = WallSeconds(), t1 = 0;
  std::thread producer([&] {
    for (int i = 0; i < n; ++i) {
      const double v[3] = {std::sin(i * 0.01), 0.5, -0.5};
      ShowNext(k, v);
    }
    t1 = WallSeconds();
    done = true;
  });
  // This thread handles messages while the producer feeds. Waiting for done alone would leave out
  // records still queued; the counter must reach n too, or ten minutes pass.
  kxw::PumpUntil([&] { return done.load() && f.FOsc.SerialCounter >= n; }, 600000);
  const double t2 = WallSeconds();
  producer.join();
  ScopeDestroy(k);
  kxw::PumpFor(50);
  // The switch is static and outlives the scope, so it is put back for later runs.
  TDumpTrd::SignalEveryRecord = false;
  // With n = 1000000, t1 - t0 = 0.5 s and t2 - t0 = 0.8 s, this gives 2000000 calls/s and 1250000
  // samples/s.
  return {n / (t1 - t0), n / (t2 - t0)};
}

double DirectPath(int n) {
  const int k = ScopeCreate(0, SettingsFile("ScopeInputDumpSize=0\r\n").c_str(), nullptr);
  ScopeShow(k);
  kxw::PumpFor(50);
  const double t0 = WallSeconds();
  for (int i = 0; i < n; ++i) {
    const double v[3] = {std::sin(i * 0.01), 0.5, -0.5};
    ShowNext(k, v);
    // Runs at i = 0, 4096, 8192 and so on, 245 times in 1000000 calls, and its time counts in the
    // result.
    if ((i & 4095) == 0) kxw::ProcessMessages();
  }
  const double t1 = WallSeconds();
  ScopeDestroy(k);
  kxw::PumpFor(50);
  return n / (t1 - t0);
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 1000000;
  if (AtOpenLib(0) != 4) return 1;
  const DumpResult dump = DumpPath(n, false);
  const double direct = DirectPath(n);
  const DumpResult signalled = DumpPath(n, true);
  std::printf("ShowNext calls per second, %d calls each, three beams, 20 samples per cell:\n", n);
  std::printf("  dump path (worker woken only when asleep): %12.0f calls/s; worker took %12.0f samples/s\n",
              dump.callsPerSec, dump.takenPerSec);
  std::printf("  direct path:                               %12.0f calls/s\n", direct);
  std::printf("  dump path signalling on every call:        %12.0f calls/s; worker took %12.0f samples/s\n",
              signalled.callsPerSec, signalled.takenPerSec);
  // A ratio above 1 means the dump path with signalling off was the faster.
  std::printf("  ratios: dump/direct %.2f, dump/signalling %.2f (calls), %.2f (samples taken)\n",
              dump.callsPerSec / direct, dump.callsPerSec / signalled.callsPerSec,
              dump.takenPerSec / signalled.takenPerSec);
  return 0;
}
