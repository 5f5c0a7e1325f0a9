// The control panel's actions: scales, zero lines, view shift, grid size,
// signal finding, previous scale, the beam selector and the readout options.
//
// A handler (XxxClick) enters the data lock and runs its action (XxxProc). The
// control's window procedure already holds that lock; the handler takes it
// again because the key map and the ruler call handlers directly. An action
// returns at once while another one is at work (Busy), which happens when
// messages are handled inside one (the beam selector pumps, message boxes run
// their own loop).
#include <algorithm>

#include "engine/osc.h"
#include "window/main_form.h"

namespace {

// Busy for the extent of an action, then cleared on every way out, whatever
// it was before (FlagHold, by contrast, puts back the value it found).
class ActionBusy {
 public:
  explicit ActionBusy(TOscilloscope& r) : r_(r) { r_.Busy = true; }
  ~ActionBusy() { r_.Busy = false; }
  ActionBusy(const ActionBusy&) = delete;
  ActionBusy& operator=(const ActionBusy&) = delete;

 private:
  TOscilloscope& r_;
};

// Runs an action's work unless another action is at work.
template <typename F>
void Exclusive(TOscilloscope& R, F work) {
  if (R.Busy) return;
  ActionBusy busy(R);
  work();
}

constexpr uint8_t kAllBeams = 3;

// Moves the controlled zero line(s) by d pixels (y grows downwards).
void MoveZeroLines(TOscilloscope& R, double d) {
  Exclusive(R, [&] {
    if (R.ActiveLn < kAllBeams) {
      R.ZeroY[R.ActiveLn] += d;
    } else {
      for (double& z : R.ZeroY) z += d;
    }
    OscRedraw(R, kRedrawAll);
  });
}

}  // namespace

void TMain_Form::BindPanelActions() {
  UpDownVScale.OnClick.Set(Handler([this](kxw::UpDownButton) { UpDownVScaleClick(); }));
  UpDownHScale.OnClick.Set(Handler([this](kxw::UpDownButton) { UpDownHScaleClick(); }));
  SpnButVertMov.OnUpClick.Set(Handler([this] { BtnUpMoveClick(); }));
  SpnButVertMov.OnDownClick.Set(Handler([this] { BtnDownMoveClick(); }));
  // The upper halves of the two shift spinners lie under the find and
  // previous-scale buttons and have no action.
  SpnButLM.OnDownClick.Set(Handler([this] { BtnLeftMoveClick(); }));
  SpnButRM.OnDownClick.Set(Handler([this] { BtnRightMoveClick(); }));
  BtnZeroMove.OnClick.Set(Handler([this] { BtnZeroMoveClick(); }));
  SpnButGridSize.OnUpClick.Set(Handler([this] { BtnGridSizeUpClick(); }));
  SpnButGridSize.OnDownClick.Set(Handler([this] { BtnGridSizeDnClick(); }));
  BtnFindSignal.OnClick.Set(Handler([this] { BtnFindSignalClick(); }));
  BtnOldScale.OnClick.Set(Handler([this] { BtnOldScaleClick(); }));
  BtnActiveLn.OnClick.Set(Handler([this] { BtnActiveLnClick(); }));
  CheckBoxDig.OnClick.Set(Handler([this] { CheckBoxDigClick(); }));
  ChkHex.OnClick.Set(Handler([this] { ChkHexClick(); }));
  EditVol.OnDblClick.Set(Handler([this] { EditVolDblClick(); }));
  Label3.OnDblClick.Set(Handler([this] { EditVolDblClick(); }));
}

// P is the position the up-down holds after the click. With all beams
// controlled, beam 0 takes P and beams 1 and 2 move one step the same way;
// a step that would take either of them out of range puts the up-down back.
void TMain_Form::UpDownVScaleClick() {
  TOscilloscope& R = FOsc;
  DataLock data(this);
  if (R.Busy) return;
  const int32_t P = UpDownVScale.Position();
  if (R.ActiveLn < kAllBeams) {
    if (P == R.VertScaleIdx[R.ActiveLn]) return;
    R.VertScaleIdx[R.ActiveLn] = static_cast<int16_t>(P);
  } else {
    if (P == R.VertScaleIdx[0]) return;
    const int16_t s = P > R.VertScaleIdx[0] ? 1 : -1;
    const int16_t i1 = static_cast<int16_t>(R.VertScaleIdx[1] + s);
    const int16_t i2 = static_cast<int16_t>(R.VertScaleIdx[2] + s);
    if (std::min(i1, i2) < UpDownVScale.Min()) {
      UpDownVScale.SetPosition(P + 1);
      return;
    }
    if (std::max(i1, i2) > UpDownVScale.Max()) {
      UpDownVScale.SetPosition(P - 1);
      return;
    }
    R.VertScaleIdx[0] = static_cast<int16_t>(P);
    R.VertScaleIdx[1] = i1;
    R.VertScaleIdx[2] = i2;
  }
  ActionBusy busy(R);
  OscSetVertScales(R, R.VertScaleIdx[0], R.VertScaleIdx[1], R.VertScaleIdx[2]);
}

void TMain_Form::UpDownHScaleClick() {
  TOscilloscope& R = FOsc;
  DataLock data(this);
  Exclusive(R, [&] { OscSetHorScale(R, UpDownHScale.Position()); });
}

void TMain_Form::BtnUpMoveClick() {
  DataLock data(this);
  BtnUpMoveProc();
}

void TMain_Form::BtnUpMoveProc() { MoveZeroLines(FOsc, -FOsc.GridCellPixelsSize); }

void TMain_Form::BtnDownMoveClick() {
  DataLock data(this);
  BtnDownMoveProc();
}

void TMain_Form::BtnDownMoveProc() { MoveZeroLines(FOsc, FOsc.GridCellPixelsSize); }

void TMain_Form::ShiftViewByCells(int32_t cells) {
  TOscilloscope& R = FOsc;
  int32_t shift = OscRound(cells * R.TimeSamplesPerCell);
  if (shift == 0) shift = cells > 0 ? 1 : -1;
  R.ReplotShift = shift;
  // OscReplot places the screen from the sweep position when the screen's
  // first sample has left the ring; this gives the same shift then.
  R.SweepX -= shift * R.PixPerSample;
  OscRedraw(R, kRedrawView);
}

void TMain_Form::BtnLeftMoveClick() {
  DataLock data(this);
  BtnLeftMoveProc();
}

void TMain_Form::BtnLeftMoveProc() {
  if (OscBufCount(FOsc) >= 1) Exclusive(FOsc, [this] { ShiftViewByCells(5); });
}

void TMain_Form::BtnRightMoveClick() {
  DataLock data(this);
  BtnRightMoveProc();
}

void TMain_Form::BtnRightMoveProc() {
  if (OscBufCount(FOsc) >= 1) Exclusive(FOsc, [this] { ShiftViewByCells(-5); });
}

void TMain_Form::BtnZeroMoveClick() {
  DataLock data(this);
  BtnZeroMoveProc();
}

void TMain_Form::BtnZeroMoveProc() {
  TOscilloscope& R = FOsc;
  if (R.Busy) return;
  ActionBusy busy(R);
  const double m = R.ScreenHeight / 2;
  if (R.ActiveLn < kAllBeams) {
    if (R.ZeroY[R.ActiveLn] == m) return;
    R.ZeroY[R.ActiveLn] = m;
    OscRedraw(R, kRedrawAll);
    return;
  }
  int16_t* idx = R.VertScaleIdx;
  const bool centred = R.ZeroY[0] == m && R.ZeroY[1] == m && R.ZeroY[2] == m;
  if (centred && idx[0] == idx[1] && idx[1] == idx[2]) return;
  // The scale with the most units per cell of the three.
  const int16_t coarsest = std::min({idx[0], idx[1], idx[2]});
  idx[0] = idx[1] = idx[2] = coarsest;
  UpDownVScale.SetPosition(coarsest);
  R.ZeroY[0] = R.ZeroY[1] = R.ZeroY[2] = m;
  OscSetVertScales(R, coarsest, coarsest, coarsest);
}

// The history no longer matches once the cell size changes, also when the
// size is refused at a limit.
void TMain_Form::ChangeGridSize(bool up, int32_t pixels) {
  TOscilloscope& R = FOsc;
  kxw::DetachScope<kxw::Event<>> paint(OscPaintBox.OnPaint);
  OscHistInit(R.History, kHistCapacity);
  BtnOldScale.SetEnabled(false);
  OscGridSize(R, up, pixels);
}

void TMain_Form::BtnGridSizeUpClick() {
  DataLock data(this);
  BtnGridSizeUpProc();
}

void TMain_Form::BtnGridSizeUpProc() {
  Exclusive(FOsc, [this] { ChangeGridSize(true, 0); });
}

void TMain_Form::BtnGridSizeDnClick() {
  DataLock data(this);
  BtnGridSizeDnProc();
}

void TMain_Form::BtnGridSizeDnProc() {
  Exclusive(FOsc, [this] { ChangeGridSize(false, 0); });
}

void TMain_Form::BtnFindSignalClick() {
  DataLock data(this);
  BtnFindSignalProc();
}

void TMain_Form::BtnFindSignalProc() {
  Exclusive(FOsc, [this] { OscFindSignal(FOsc); });
}

void TMain_Form::BtnOldScaleClick() {
  DataLock data(this);
  BtnOldScaleProc();
}

void TMain_Form::BtnOldScaleProc() {
  Exclusive(FOsc, [this] { OscPrevScale(FOsc); });
}

void TMain_Form::BtnActiveLnClick() {
  const TOscilloscope& R = FOsc;
  if (!((R.CreateSecondBeam || R.CreateThirdBeam) && (R.ShowSecondBeam || R.ShowThirdBeam))) return;
  DataLock data(this);
  BtnActiveLnProc();
}

// The up-down shows the controlled beam's index: the position it held goes
// back to the index of beam n - 1 (also when a hidden beam was skipped), and
// it takes the new beam's index (beam 0's for all beams).
void TMain_Form::BtnActiveLnProc() {
  TOscilloscope& R = FOsc;
  ActionBusy busy(R);
  uint8_t n = R.ActiveLn + 1;
  if (n > kAllBeams) n = 0;
  if (n == 1 && !R.ShowSecondBeam) n = 2;
  if (n == 2 && !R.ShowThirdBeam) n = kAllBeams;
  R.ActiveLn = n;

  static const char* const kCaptions[4] = {"Beam 0", "Beam 1", "Beam 2", "Beams"};
  BtnActiveLn.SetCaption(kCaptions[n]);
  BtnActiveLn.SetFontColor(n < kAllBeams ? R.BeamColor[n] : R.BackColor);
  bool redraw = false;
  if (n > 0) {
    const int32_t t = UpDownVScale.Position();
    UpDownVScale.SetPosition(R.VertScaleIdx[n < kAllBeams ? n : 0]);
    R.VertScaleIdx[n - 1] = static_cast<int16_t>(t);
    // Whether the zero line drawn changes.
    static const int kPairs[4][2] = {{0, 0}, {1, 0}, {1, 2}, {0, 2}};
    redraw = R.ZeroY[kPairs[n][0]] != R.ZeroY[kPairs[n][1]];
  }
  ProcessMessages();
  OscRedraw(R, redraw ? kRedrawScale : kRedrawRuler);
}

void TMain_Form::CheckBoxDigClick() {
  TOscilloscope& R = FOsc;
  DataLock data(this);
  Exclusive(R, [&] { OscSetJaggies(R, CheckBoxDig.Checked()); });
}

// The next readout, clipboard copy and selection file use the new form;
// nothing is redrawn now.
void TMain_Form::ChkHexClick() {
  DataLock data(this);
  EditVol.SetText("");
  FOsc.ShowOscHexVal = ChkHex.Checked();
}

void TMain_Form::EditVolDblClick() {
  DataLock data(this);
  OscNextReadoutBeam(FOsc);
}
