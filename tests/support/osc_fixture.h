// A scope engine record wired to fakes, with its rings allocated, for tests.
// It starts as the window's initialisation starts it (OscInitRecord). The
// record is large (the point buffers), so it lives on the heap.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "engine/osc_init.h"
#include "engine/osc_ring.h"
#include "engine/osc_state.h"
#include "tests/support/fakes.h"
#include "tests/support/recording_canvas.h"

struct OscFixture {
  std::unique_ptr<TOscilloscope> rec{new TOscilloscope()};   // value-initialised: all zero
  TOscilloscope& R = *rec;
  RecordingCanvas plot, ruler;
  FakePaintBox paintBox;
  FakeImage rulerImage;
  FakeUpDown upDownH{kHorScaleMin, kHorScaleMax}, upDownV{kScaleMin, kScaleMax};
  FakeButton btnOldScale;
  FakeCheckBox manStart, chkHex, autoSweep, checkDig;
  FakeEdit editVol;
  FakeLabel labelHG;
  FakeMemo memo;
  FakeTimer timerOscStart, timerEdVl, timerWE;
  FakeHost host;
  std::vector<double> dbl[3];
  std::vector<float> sgl[3];
  std::vector<int32_t> serials;

  OscFixture() {
    OscInitRecord(R);
    R.PlotCanvas = &plot;
    R.RulerCanvas = &ruler;
    R.POscPaintBox = &paintBox;
    R.POscVertScale = &rulerImage;
    R.PUpDownHScale = &upDownH;
    R.PUpDownVScale = &upDownV;
    R.PBtnOldScale = &btnOldScale;
    R.PCheckManStart = &manStart;
    R.PChkHex = &chkHex;
    R.PChckAutoSweep = &autoSweep;
    R.PCheckBoxDig = &checkDig;
    R.PEditVol = &editVol;
    R.PLabelHG = &labelHG;
    R.PMemoClipBrd = &memo;
    R.PTimerOscStart = &timerOscStart;
    R.PTimerEdVl = &timerEdVl;
    R.PTimerWE = &timerWE;
    R.Host = &host;
    R.SlotNo = 1;
  }

  // Allocates rings for `capacity` samples (doubles or singles) for beam 0 and
  // for beams 1 and 2 as asked, then empties them.
  void AllocRings(int32_t capacity, bool doubles = true, bool beam1 = true, bool beam2 = true) {
    R.BfrSmplSize = capacity;
    R.BufAllocLen = capacity + 32;
    R.BuffersRecordType = doubles ? 1 : 0;
    R.CreateSecondBeam = beam1;
    R.CreateThirdBeam = beam2;
    serials.assign(R.BufAllocLen, 0);
    R.SerialBuf = serials.data();
    for (int b = 0; b < 3; ++b) {
      bool has = b == 0 || (b == 1 ? beam1 : beam2);
      R.BeamBuf[b] = nullptr;
      if (!has) continue;
      if (doubles) {
        dbl[b].assign(R.BufAllocLen, 0);
        R.BeamBuf[b] = dbl[b].data();
      } else {
        sgl[b].assign(R.BufAllocLen, 0);
        R.BeamBuf[b] = sgl[b].data();
      }
    }
    R.BuffersAllocated = true;
    OscBufInit(R, capacity);
  }

  // Sets the trace area's size in the paint box and the record.
  void Screen(int32_t w, int32_t h) {
    paintBox.w = w;
    paintBox.h = h;
    rulerImage.h = h;
    R.ScreenWidth = w;
    R.ScreenHeight = h;
    R.ScreenRect = TRect{0, 0, w, h};
  }

  void Store(double v0, double v1 = 0, double v2 = 0) {
    R.AddValue1 = v1;
    R.AddValue2 = v2;
    OscBufAdd(R, v0);
  }
};
