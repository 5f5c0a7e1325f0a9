// The control panel: scale steps, zero lines, view shift, zero action, grid
// size, beam selector and readout options, driven through the controls.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/osc.h"
#include "tests/window/scope_fixture.h"

namespace {

// One scale index for each of the three beams, in beam order.
struct Indices {
  int16_t i0, i1, i2;
};

// Applies the indices as the engine would have, so that the applied indices
// show whether a later step redrew.
void SetIndices(TMain_Form& f, Indices v) {
  TOscilloscope& R = f.FOsc;
  R.VertScaleIdx[0] = v.i0;
  R.VertScaleIdx[1] = v.i1;
  R.VertScaleIdx[2] = v.i2;
  OscSetVertScales(R, v.i0, v.i1, v.i2);
  // ActiveLn 3 stands for all beams together; the control then shows beam 0's index.
  f.UpDownVScale.SetPosition(R.VertScaleIdx[R.ActiveLn < 3 ? R.ActiveLn : 0]);
}

void ExpectIndices(const TOscilloscope& R, Indices v, const char* what) {
  EXPECT_EQ(R.VertScaleIdx[0], v.i0) << what;
  EXPECT_EQ(R.VertScaleIdx[1], v.i1) << what;
  EXPECT_EQ(R.VertScaleIdx[2], v.i2) << what;
}

}  // namespace

using PanelActions = ScopeTest;

// A shared step moves all three indices or none. From {20, 23, 10} a step up would take beam 1
// from 23 to 24, past the maximum, so nothing moves and the control goes back from 21 to 20. From
// {0, 4, -7} every index rises by one and the differences stay.
TEST_F(PanelActions, VerticalStepOfAllBeamsKeepsTheirDistanceOrIsRefused) {
  struct {
    Indices before;
    int step;
    Indices after;
    int32_t position;
  } cases[] = {
      {{20, 23, 10}, +1, {20, 23, 10}, 20},
      {{-22, -5, -23}, -1, {-22, -5, -23}, -22},
      {{0, 4, -7}, +1, {1, 5, -6}, 1},
      {{3, 0, 3}, -1, {2, -1, 2}, 2},
  };
  const int32_t k = Create();
  TMain_Form& f = Form(k);
  TOscilloscope& R = f.FOsc;
  ASSERT_EQ(R.ActiveLn, 3);
  for (const auto& c : cases) {
    SetIndices(f, c.before);
    // The control is placed where a click would leave it, one step away from beam 0's index,
    // before the handler runs.
    f.UpDownVScale.SetPosition(c.before.i0 + c.step);
    f.UpDownVScaleClick();
    ExpectIndices(R, c.after, "indices");
    EXPECT_EQ(f.UpDownVScale.Position(), c.position);
    // SetIndices has already applied the old indices, so this holds after a refused step too, and
    // after an accepted one only if the new indices were applied.
    for (int b = 0; b < 3; ++b) EXPECT_EQ(R.VertIdxApplied[b], R.VertScaleIdx[b]) << b;
  }
}

TEST_F(PanelActions, VerticalStepOfOneBeamAndWhileBusy) {
  const int32_t k = Create();
  TMain_Form& f = Form(k);
  TOscilloscope& R = f.FOsc;
  // The beam is selected before SetIndices, which takes the control's position from the active
  // beam.
  R.ActiveLn = 1;
  SetIndices(f, {0, 23, 0});
  f.UpDownVScale.SetPosition(24);  // held at the maximum
  f.UpDownVScaleClick();
  EXPECT_EQ(f.UpDownVScale.Position(), 23);
  ExpectIndices(R, {0, 23, 0}, "at the maximum");

  f.UpDownVScale.SetPosition(22);
  f.UpDownVScaleClick();
  ExpectIndices(R, {0, 22, 0}, "one beam");
  EXPECT_EQ(R.VertIdxApplied[1], 22);

  // While Busy is set the handler leaves both sides alone: the control stays at 21 and the index
  // at 22.
  R.Busy = true;
  f.UpDownVScale.SetPosition(21);
  f.UpDownVScaleClick();
  R.Busy = false;
  EXPECT_EQ(f.UpDownVScale.Position(), 21);
  ExpectIndices(R, {0, 22, 0}, "busy");
}

// The cases build on each other, so their order matters. Y grows downwards: up subtracts a cell.
// Beam 1 starts one cell above the middle, moves with the others to m - 2 * cell and back, and
// then stays put while beam 2 goes up alone and beam 0 goes down alone.
TEST_F(PanelActions, ZeroLinesMoveOneCellForTheControlledBeams) {
  const int32_t k = Create();
  TMain_Form& f = Form(k);
  TOscilloscope& R = f.FOsc;
  const double m = R.ScreenHeight / 2, cell = R.GridCellPixelsSize;
  struct {
    uint8_t active;
    bool up;
    double z0, z1, z2;
  } cases[] = {
      {3, true, m - cell, m - 2 * cell, m - cell},
      {3, false, m, m - cell, m},
      {2, true, m, m - cell, m - cell},
      {0, false, m + cell, m - cell, m - cell},
  };
  R.ZeroY[0] = R.ZeroY[1] = R.ZeroY[2] = m;
  R.ZeroY[1] -= cell;
  for (const auto& c : cases) {
    R.ActiveLn = c.active;
    if (c.up) f.SpnButVertMov.OnUpClick();
    else f.SpnButVertMov.OnDownClick();
    // The cast prints the beam as a number; a uint8_t would be streamed as a character.
    EXPECT_EQ(R.ZeroY[0], c.z0) << int(c.active) << c.up;
    EXPECT_EQ(R.ZeroY[1], c.z1) << int(c.active) << c.up;
    EXPECT_EQ(R.ZeroY[2], c.z2) << int(c.active) << c.up;
  }
  EXPECT_FALSE(R.Busy);
}

// The expected shift is five times the samples per cell, as a whole number of at least one: 20
// gives 100, 0.5 gives 2.5 and so 2, and 0.1 gives 0.5, which is raised to 1.
TEST_F(PanelActions, ViewShiftIsFiveCellsOfSamplesAtLeastOne) {
  const std::map<double, int32_t> shifts = {
      {20000, 100000}, {10000, 50000}, {5000, 25000}, {2000, 10000}, {1000, 5000}, {500, 2500},
      {200, 1000},     {100, 500},     {50, 250},     {20, 100},     {10, 50},     {5, 25},
      {2, 10},         {1, 5},         {0.5, 2},      {0.2, 1},      {0.1, 1}};
  const int32_t k = Create();
  TMain_Form& f = Form(k);
  TOscilloscope& R = f.FOsc;

  // An empty ring: no shift.
  f.SpnButLM.OnDownClick();
  f.SpnButRM.OnDownClick();
  EXPECT_EQ(R.ReplotShift, 0);

  // With a single sample the replot keeps the shift it was given.
  const double v[3] = {1, 2, 3};
  ASSERT_EQ(ShowNext(k, v), k);
  std::set<double> seen;
  for (int32_t p = f.UpDownHScale.Min(); p <= f.UpDownHScale.Max(); ++p) {
    f.UpDownHScale.SetPosition(p);
    f.UpDownHScaleClick();
    // The scale is a double used as a map key, so it must match a table entry exactly. Asserting
    // that first keeps at() below from throwing.
    ASSERT_EQ(shifts.count(R.TimeSamplesPerCell), 1u) << R.TimeSamplesPerCell;
    seen.insert(R.TimeSamplesPerCell);
    const int32_t expected = shifts.at(R.TimeSamplesPerCell);
    // The shift is cleared before each click, so that each button is measured from zero: the left
    // one adds, the right one subtracts.
    R.ReplotShift = 0;
    f.SpnButLM.OnDownClick();
    EXPECT_EQ(R.ReplotShift, expected) << R.TimeSamplesPerCell;
    R.ReplotShift = 0;
    f.SpnButRM.OnDownClick();
    EXPECT_EQ(R.ReplotShift, -expected) << R.TimeSamplesPerCell;
  }
  // The control's range must reach every scale in the table; otherwise some entries would go
  // unchecked.
  EXPECT_EQ(seen.size(), shifts.size());
}

TEST_F(PanelActions, ZeroActionCentresTheControlledZeroLines) {
  const int32_t k = Create();
  TMain_Form& f = Form(k);
  TOscilloscope& R = f.FOsc;
  const double m = R.ScreenHeight / 2, cell = R.GridCellPixelsSize;

  // Three different indices, already applied, must end as one: -3, the smallest of them. Beams 0
  // and 2 can show -3 as applied only if the action applied it.
  SetIndices(f, {4, -3, 9});
  R.ZeroY[0] = m - cell;
  R.ZeroY[1] = m + 3 * cell;
  R.ZeroY[2] = m;
  f.BtnZeroMove.Click();
  ExpectIndices(R, {-3, -3, -3}, "all beams");
  EXPECT_EQ(f.UpDownVScale.Position(), -3);
  for (int b = 0; b < 3; ++b) {
    EXPECT_EQ(R.ZeroY[b], m) << b;
    EXPECT_EQ(R.VertIdxApplied[b], -3) << b;
  }

  // With one beam selected only its zero line returns to the middle; beam 0, displaced by the same
  // two cells, stays.
  R.ActiveLn = 2;
  R.ZeroY[0] = R.ZeroY[2] = m + 2 * cell;
  f.BtnZeroMove.Click();
  EXPECT_EQ(R.ZeroY[2], m);
  EXPECT_EQ(R.ZeroY[0], m + 2 * cell);
}

TEST_F(PanelActions, BeamSelectorCyclesOverTheShownBeams) {
  const int32_t k = Create();
  TMain_Form& f = Form(k);
  TOscilloscope& R = f.FOsc;
  EXPECT_EQ(f.BtnActiveLn.Caption(), "Beams");
  const char* captions[] = {"Beam 0", "Beam 1", "Beam 2", "Beams"};
  // Starting from 3, all beams, the clicks lead to 0, 1, 2 and back to 3. The last state belongs
  // to no single beam, so its caption takes BackColor instead of a beam colour.
  for (int n = 0; n < 4; ++n) {
    f.BtnActiveLn.Click();
    EXPECT_EQ(R.ActiveLn, n);
    EXPECT_EQ(f.BtnActiveLn.Caption(), captions[n]);
    EXPECT_EQ(f.BtnActiveLn.Font().color, n < 3 ? R.BeamColor[n] : R.BackColor);
  }
  EXPECT_FALSE(R.Busy);
}

TEST_F(PanelActions, BeamSelectorSkipsAHiddenBeamAndNeedsOneShown) {
  const int32_t k = Create("ScopeInputDumpSize=0\r\nShowSecondBeam=0\r\n");
  TMain_Form& f = Form(k);
  TOscilloscope& R = f.FOsc;
  R.ActiveLn = 0;
  SetIndices(f, {5, -1, 2});
  f.BtnActiveLn.Click();
  EXPECT_EQ(R.ActiveLn, 2);
  EXPECT_EQ(f.BtnActiveLn.Caption(), "Beam 2");
  EXPECT_EQ(f.UpDownVScale.Position(), 2);
  // The hidden beam 1 loses its own index -1 and takes beam 0's 5; the shown beams keep theirs.
  ExpectIndices(R, {5, 5, 2}, "beam 1 hidden");

  const int32_t none = Create("ScopeInputDumpSize=0\r\nShowSecondBeam=0\r\nShowThirdBeam=0\r\n");
  TMain_Form& g = Form(none);
  g.BtnActiveLnClick();
  EXPECT_EQ(g.FOsc.ActiveLn, 3);
  EXPECT_EQ(g.BtnActiveLn.Caption(), "Beams");
}

TEST_F(PanelActions, GridSizeStepEmptiesTheHistoryAlsoAtTheLimit) {
  const int32_t k = Create("ScopeInputDumpSize=0\r\nGridCellPixelsSize=150\r\n");
  TMain_Form& f = Form(k);
  TOscilloscope& R = f.FOsc;
  ASSERT_EQ(R.GridCellPixelsSize, 150);
  // Stands in for an earlier zoom: one history entry and an enabled button. Without it the checks
  // for an empty history and a disabled button could pass with nothing done.
  auto storeZoomStep = [&] {
    OscHistPush(R.History, TOscHistEntry{});
    f.BtnOldScale.SetEnabled(true);
  };
  storeZoomStep();
  // The size is already at its limit and stays 150, yet the click must still drop the history.
  f.SpnButGridSize.OnUpClick();
  EXPECT_EQ(R.GridCellPixelsSize, 150);
  EXPECT_EQ(OscHistCount(R.History), 0);
  EXPECT_FALSE(f.BtnOldScale.Enabled());

  storeZoomStep();
  f.SpnButGridSize.OnDownClick();
  EXPECT_LT(R.GridCellPixelsSize, 150);
  EXPECT_EQ(OscHistCount(R.History), 0);
  EXPECT_FALSE(f.BtnOldScale.Enabled());
  EXPECT_TRUE(f.OscPaintBox.OnPaint.Attached());
}

TEST_F(PanelActions, JaggiesFollowTheBoxUnlessBusyAndHexEmptiesTheReadout) {
  const int32_t k = Create();
  TMain_Form& f = Form(k);
  TOscilloscope& R = f.FOsc;
  const bool was = R.ShowOscJaggies;
  // The box is set against the flag's starting value, so the test holds for either default.
  f.CheckBoxDig.SetChecked(!was);
  EXPECT_EQ(R.ShowOscJaggies, !was);
  R.Busy = true;
  f.CheckBoxDig.SetChecked(was);
  R.Busy = false;
  // The box changed while Busy was set, so box and flag now differ.
  EXPECT_EQ(R.ShowOscJaggies, !was);

  // Text is put in first, so that the empty readout proves that the switch to hex cleared it.
  f.EditVol.SetText("12.5");
  f.ChkHex.SetChecked(true);
  EXPECT_EQ(f.EditVol.Text(), "");
  EXPECT_TRUE(R.ShowOscHexVal);
  f.ChkHex.SetChecked(false);
  EXPECT_FALSE(R.ShowOscHexVal);
}
