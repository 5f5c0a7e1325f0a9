// The performance test: three timed phases of synthetic samples through the
// engine's add-sample step, with three, two and one beam shown.
#include <cmath>
#include <string>

#include "engine/osc.h"
#include "window/main_form.h"

namespace {

constexpr int32_t kPhaseSamples = 500000;
constexpr long double kInc0 = 11.0L, kInc1 = 3.1333L, kInc2 = 5.1333L;

// Milliseconds of a monotonic clock: a phase's length must not depend on
// changes of the wall clock.
int64_t NowMs() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return c.QuadPart / (f.QuadPart / 1000 > 0 ? f.QuadPart / 1000 : 1);
}

}  // namespace

double TMain_Form::TestStep(double g, long double increment) {
  const double next = static_cast<double>(static_cast<long double>(g) + increment);
  return next >= 280.0 ? -20.0 : next;
}

int32_t TMain_Form::TestRate(int32_t elapsedMs) {
  const int32_t t = elapsedMs < 1 ? 1 : elapsedMs;
  const auto rate = static_cast<int64_t>(std::nearbyint(kPhaseSamples * 1000.0 / t));
  return static_cast<int32_t>(rate / 1000 * 1000);
}

std::string TMain_Form::TestReport(int32_t three, int32_t two, int32_t one) {
  return std::to_string(three) + " Samples per second - if three beams are visible. \r" +
         std::to_string(two) + " Samples per second - if two beams are visible. \r" +
         std::to_string(one) + " Samples per second - if one of beams is visible. \r" +
         "This is visualization properties for current stage of horizontal/vertical scales only. \r" +
         "Without Network/Math. logic. \r\r" +
         "For operating speed increase You can diminish screen color resolution.";
}

void TMain_Form::BindPerformanceTest() {
  BtnTest.OnClick.Set(Handler([this] { BtnTestClick(); }));
}

void TMain_Form::BtnTestClick() {
  TOscilloscope& R = FOsc;
  DataLock data(this);
  for (kxw::BitButton* b : {&BtnConnect, &BtnTest, &BtnMenu, &BtnRd}) b->SetEnabled(false);
  BtnTest.SetCaption("Wait please...");
  BtnTest.Repaint();
  ProcessMessages();

  const bool show2 = R.ShowSecondBeam, show3 = R.ShowThirdBeam;
  R.ShowSecondBeam = R.ShowThirdBeam = true;
  double g0 = 0.0, g1 = 0.0, g2 = 0.0;
  // Runs `step` kPhaseSamples times; the phase's milliseconds.
  auto timed = [](auto step) {
    const int64_t start = NowMs();
    for (int32_t n = 0; n < kPhaseSamples; ++n) step();
    return static_cast<int32_t>(NowMs() - start);
  };
  auto threeBeams = [&] {
    g0 = TestStep(g0, kInc0);
    g1 = TestStep(g1, kInc1);
    g2 = TestStep(g2, kInc2);
    R.AddValue1 = g1;
    R.AddValue2 = g2;
    OscAddSample(R, g0);
  };

  const int32_t rate3 = TestRate(timed(threeBeams));
  CleanScope();

  R.ShowThirdBeam = false;
  R.AddValue2 = 0.0;
  const int32_t rate2 = TestRate(timed([&] {
    g0 = TestStep(g0, kInc0);
    g1 = TestStep(g1, kInc1);
    R.AddValue1 = g1;
    OscAddSample(R, g0);
  }));
  CleanScope();

  R.ShowSecondBeam = false;
  R.AddValue1 = 0.0;
  ProcessMessages();
  const int32_t rate1 = TestRate(timed([&] {
    g0 = TestStep(g0, kInc0);
    OscAddSample(R, g0);
  }));

  R.ShowSecondBeam = show2;
  R.ShowThirdBeam = show3;
  for (int n = 0; n < 200; ++n) threeBeams();
  ScQuickUpDate();

  BtnTest.SetCaption("Test / Performance");
  BtnTest.SetEnabled(true);
  BtnTest.Repaint();
  ProcessMessages();
  BtnConnect.SetEnabled(true);
  BtnMenu.SetEnabled(true);
  BtnRd.SetEnabled(!FReadFileName.empty());

  ShowMessage(TestReport(rate3, rate2, rate1).c_str());
}
