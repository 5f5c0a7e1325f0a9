// Configuration exports: one scope's window placement, trace area, scales,
// offsets, caption, control strip and trigger, read and changed by the client.
//
// The frames:
//   GuardFrame     the full slot guard around a read of cached values
//   ValidityFrame  ScopeGetPanelState as the validity test, then the data
//                  lock with the slot id tested again under it
//   SetterFrame    the validity frame, on the window's thread only
//   TriggerFrame   the setter frame with the control strip shown for the
//                  duration of the work
// Getters read only fields and cached control state, so they are safe from
// any thread; setters touch controls and belong to the window's thread.
// Setters that redraw hold Busy with FlagHold, which puts back the value it
// found: a setter reached from a handler that handles messages while it
// holds Busy (the drawing clock's flush, the beam selector) leaves that
// handler's Busy in place.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/flag_hold.h"
#include "engine/osc.h"
#include "library/exports.h"
#include "library/slot_guard.h"
#include "storage/setting_values.h"
#include "window/main_form.h"

namespace {

template <typename R, typename F>
R GuardFrame(int32_t k, R fail, F read) {
  return Guarded<R>(fail, [&]() -> R {
    SlotGuard g(k);
    if (!g) return fail;
    return read(*g.form());
  });
}

template <typename R, typename F>
R ValidityFrame(int32_t k, R fail, F work) {
  return Guarded<R>(fail, [&]() -> R {
    if (ScopeGetPanelState(k) == 0) return fail;
    // The scope may have gone since the test (a getter on another thread).
    SlotGuard g(k);
    if (!g) return fail;
    return work(*g.form());
  });
}

// Setters change controls under the data lock. From another thread a control
// message would wait for the window's thread, which may itself be waiting for
// that lock in a control's window procedure: such a call is refused.
template <typename F>
int32_t SetterFrame(int32_t k, F work) {
  return ValidityFrame<int32_t>(k, 0, [&](TMain_Form& f) -> int32_t {
    return f.OnWindowThread() ? work(f) : 0;
  });
}

// Puts the control strip back as the validity test found it, on every way out.
class PanelStateRestore {
 public:
  PanelStateRestore(int32_t k, int32_t state) : k_(k), state_(state) {}
  ~PanelStateRestore() { ScopeSetPanelState(k_, state_ - 1); }
  PanelStateRestore(const PanelStateRestore&) = delete;
  PanelStateRestore& operator=(const PanelStateRestore&) = delete;

 private:
  int32_t k_, state_;
};

// refuse: an argument already found bad, answered -1 once the scope is valid
// and before anything changes.
template <typename F>
int32_t TriggerFrame(int32_t k, bool refuse, F work) {
  return Guarded<int32_t>(0, [&]() -> int32_t {
    const int32_t state = ScopeGetPanelState(k);
    if (state == 0) return 0;
    if (refuse) return -1;
    ScopeSetPanelState(k, 1);
    PanelStateRestore restore(k, state);
    SlotGuard g(k);
    if (!g || !g.form()->OnWindowThread()) return 0;
    return work(*g.form());
  });
}

// The trigger group shown and the level edit enabled while a setter works on
// them; both put back afterwards, the edit's state unless kept.
class TriggerControlsShown {
 public:
  explicit TriggerControlsShown(TMain_Form& f)
      : f_(f), wasShown_(f.FShowTriggerControls), editEnabled_(f.EditWait.Enabled()) {
    if (!wasShown_) {
      f_.FShowTriggerControls = true;
      f_.ShowTriggerCtrls();
    }
    f_.EditWait.SetEnabled(true);
  }
  ~TriggerControlsShown() {
    if (restoreEdit_) f_.EditWait.SetEnabled(editEnabled_);
    if (!wasShown_) {
      f_.FShowTriggerControls = false;
      f_.ShowTriggerCtrls();
    }
  }
  TriggerControlsShown(const TriggerControlsShown&) = delete;
  TriggerControlsShown& operator=(const TriggerControlsShown&) = delete;
  void KeepEditState() { restoreEdit_ = false; }

 private:
  TMain_Form& f_;
  bool wasShown_;
  bool editEnabled_;
  bool restoreEdit_ = true;
};

// The step of lo..hi nearest to |x|.
int32_t NearestStep(double x, int32_t lo, int32_t hi) { return std::clamp(OscScaleIndex(x), lo, hi); }

bool BeamInRange(int32_t beam) { return beam >= 0 && beam <= 2; }
bool SourceInRange(int32_t source) { return source >= 0 && source <= 3; }

// The level edit takes the focus when it is visible and enabled (and the
// focus rule lets it).
bool FocusLevelEdit(TMain_Form& f) {
  return f.EditWait.Visible() && f.EditWait.Enabled() && f.EditWait.SetFocus();
}

// A caption is at most this many bytes of the client's text.
constexpr size_t kCaptionMax = 251;

// The text up to its terminating zero or kCaptionMax bytes, whichever comes
// first; nothing beyond is read. Null is an empty text.
std::string CaptionCopy(const char* text) {
  if (!text) return std::string();
  size_t n = 0;
  while (n < kCaptionMax && text[n] != 0) ++n;
  return std::string(text, n);
}

}  // namespace

// ---------------------------------------------------------------------------
// Getters
// ---------------------------------------------------------------------------

KX_EXPORT ScopeGetFormLeft(int32_t k) {
  return GuardFrame<int32_t>(k, -2147483647, [](TMain_Form& f) { return f.Form.Left(); });
}

KX_EXPORT ScopeGetFormTop(int32_t k) {
  return GuardFrame<int32_t>(k, -2147483647, [](TMain_Form& f) { return f.Form.Top(); });
}

KX_EXPORT ScopeGetFormWidth(int32_t k) {
  return GuardFrame<int32_t>(k, 0, [](TMain_Form& f) { return f.Form.Width(); });
}

KX_EXPORT ScopeGetFormHeight(int32_t k) {
  return GuardFrame<int32_t>(k, 0, [](TMain_Form& f) { return f.Form.Height(); });
}

KX_EXPORT ScopeGetScreenWidth(int32_t k) {
  return GuardFrame<int32_t>(k, 0, [](TMain_Form& f) { return f.OscPaintBox.Width() - 4; });
}

KX_EXPORT ScopeGetScreenHeight(int32_t k) {
  return GuardFrame<int32_t>(k, 0, [](TMain_Form& f) { return f.OscPaintBox.Height(); });
}

KX_EXPORT ScopeGetCellPixelSize(int32_t k) {
  return GuardFrame<int32_t>(k, 0, [](TMain_Form& f) { return f.FOsc.GridCellPixelsSize; });
}

KX_EXPORT_DOUBLE ScopeGetCellSampleSize(int32_t k) {
  return GuardFrame<double>(k, 0.0, [](TMain_Form& f) { return f.FOsc.TimeSamplesPerCell; });
}

KX_EXPORT ScopeGetPanelState(int32_t k) {
  return GuardFrame<int32_t>(k, 0, [](TMain_Form& f) { return f.Panel2.Visible() ? 2 : 1; });
}

KX_EXPORT_DOUBLE ScopeGetAmpScale(int32_t k, int32_t beam) {
  return ValidityFrame<double>(k, -1.0, [beam](TMain_Form& f) {
    return BeamInRange(beam) ? f.FOsc.BeamVertScale[beam] : 0.0;
  });
}

KX_EXPORT_DOUBLE ScopeGetAmpOffset(int32_t k, int32_t beam) {
  return ValidityFrame<double>(k, 0.0, [beam](TMain_Form& f) {
    const TOscilloscope& R = f.FOsc;
    if (!BeamInRange(beam) || R.PixPerUnit[beam] == 0) return 0.0;
    return (R.ScreenHeight / 2 - R.ZeroY[beam]) / R.PixPerUnit[beam];
  });
}

KX_EXPORT_DOUBLE ScopeGetTriggerLevel(int32_t k, int32_t source) {
  return ValidityFrame<double>(k, -1.0, [source](TMain_Form& f) {
    return SourceInRange(source) ? f.FOsc.SourceTriggerLevel[source] : 0.0;
  });
}

KX_EXPORT ScopeGetTriggerSourse(int32_t k) {
  return ValidityFrame<int32_t>(k, -1, [](TMain_Form& f) { return int32_t{f.FOsc.TriggerSource}; });
}

KX_EXPORT ScopeGetActiveTriggerEdge(int32_t k) {
  return ValidityFrame<int32_t>(k, -2, [](TMain_Form& f) { return int32_t{f.FOsc.TriggerEnable}; });
}

KX_EXPORT ScopeGetTrigHoldOffSmplsNum(int32_t k) {
  return ValidityFrame<int32_t>(k, -2147483647, [](TMain_Form& f) { return f.FOsc.TrigHoldOffSmplsNum; });
}

// ---------------------------------------------------------------------------
// Window and trace area
// ---------------------------------------------------------------------------

KX_EXPORT ScopeSetPanelState(int32_t k, int32_t state) {
  return SetterFrame(k, [k, state](TMain_Form& f) {
    if ((state != 0) != f.Panel2.Visible()) f.BtnShowPanelClick();
    return k;
  });
}

KX_EXPORT ScopeSetFormPos(int32_t k, int32_t left, int32_t top) {
  return SetterFrame(k, [=](TMain_Form& f) {
    f.Form.SetLeft(left);
    f.Form.SetTop(top);
    return k;
  });
}

KX_EXPORT ScopeSetFormSize(int32_t k, int32_t width, int32_t height) {
  return SetterFrame(k, [=](TMain_Form& f) {
    f.Form.SetWidth(std::min(std::max(width, kFormSpec.minWidth), kFormSpec.maxWidth));
    f.Form.SetHeight(std::min(std::max(height, kFormSpec.minHeight), kFormSpec.maxHeight));
    return k;
  });
}

KX_EXPORT ScopeSetCellPixelSize(int32_t k, int32_t pixels) {
  return SetterFrame(k, [=](TMain_Form& f) {
    if (pixels < 1) return 0;
    FlagHold busy(f.FOsc.Busy);
    f.ChangeGridSize(true, pixels);   // refuses a size off the grid's limits
    return k;
  });
}

// A NaN has no nearest scale: refused, nothing changes.
KX_EXPORT ScopeSetCellSampleSize(int32_t k, double samples) {
  return SetterFrame(k, [=](TMain_Form& f) {
    if (std::isnan(samples)) return 0;
    const int32_t i = NearestStep(samples, f.UpDownHScale.Min(), f.UpDownHScale.Max());
    f.UpDownHScale.SetPosition(i);
    FlagHold busy(f.FOsc.Busy);
    OscSetHorScale(f.FOsc, i);
    return k;
  });
}

KX_EXPORT ScopeSetCaption(int32_t k, const char* text) {
  return SetterFrame(k, [=](TMain_Form& f) {
    f.FCaptionText = CaptionCopy(text);
    f.ShowCaption();
    return k;
  });
}

// ---------------------------------------------------------------------------
// Vertical scale and offset
// ---------------------------------------------------------------------------

// A NaN scale is refused like a bad beam.
KX_EXPORT ScopeSetAmpScale(int32_t k, int32_t beam, double scale) {
  return SetterFrame(k, [=](TMain_Form& f) {
    if (!BeamInRange(beam) || std::isnan(scale)) return -1;
    TOscilloscope& R = f.FOsc;
    const int32_t i = NearestStep(scale, f.UpDownVScale.Min(), f.UpDownVScale.Max());
    if (i == R.VertScaleIdx[beam]) return k;
    R.VertScaleIdx[beam] = static_cast<int16_t>(i);
    R.BeamVertScale[beam] = OscStepScale(i);
    // A beam that OscSetVertScales leaves alone keeps its zero line, and is
    // drawn with this step from now on: the next rescale starts from it.
    if (!OscBeamSelected(R, beam)) R.VertIdxApplied[beam] = i;
    if (R.ActiveLn == beam || (beam == 0 && R.ActiveLn == 3)) f.UpDownVScale.SetPosition(i);
    FlagHold busy(R.Busy);
    OscSetVertScales(R, R.VertScaleIdx[0], R.VertScaleIdx[1], R.VertScaleIdx[2]);
    return k;
  });
}

// Offsets are limited to +-1e10 units; a NaN offset is refused like a bad beam.
KX_EXPORT ScopeSetAmpOffset(int32_t k, int32_t beam, double offset) {
  return SetterFrame(k, [=](TMain_Form& f) {
    if (!BeamInRange(beam) || std::isnan(offset)) return -1;
    const double off = std::clamp(offset, -1e10, 1e10);
    TOscilloscope& R = f.FOsc;
    FlagHold busy(R.Busy);
    const int32_t mid = R.ScreenHeight / 2;
    const int32_t cell = R.GridCellPixelsSize;
    const double row = mid - off * R.PixPerUnit[beam];
    R.ZeroY[beam] = cell >= 1 ? OscGridRow(mid, (row - mid) / cell, cell) : row;
    OscRedraw(R, kRedrawAll);
    return k;
  });
}

// ---------------------------------------------------------------------------
// Trigger
// ---------------------------------------------------------------------------

// A NaN level would never compare: refused like a bad source.
KX_EXPORT ScopeSetTriggerLevel(int32_t k, int32_t source, double level) {
  return TriggerFrame(k, false, [=](TMain_Form& f) {
    if (!SourceInRange(source) || std::isnan(level)) return -1;
    TOscilloscope& R = f.FOsc;
    R.SourceTriggerLevel[source] = level;
    if (source == R.TriggerSource) {
      R.ActiveTriggerLevel = level;
      TriggerControlsShown shown(f);
      kxw::DetachScope<kxw::Event<>> change(f.EditWait.OnChange);
      f.EditWait.SetText(FormatSettingReal(level));
    }
    return k;
  });
}

KX_EXPORT ScopeSetTriggerSourse(int32_t k, int32_t source) {
  return TriggerFrame(k, !SourceInRange(source), [=](TMain_Form& f) {
    TriggerControlsShown shown(f);
    f.FOsc.TriggerSource = static_cast<uint8_t>(source);
    f.TriggerSrcCase();
    if (FocusLevelEdit(f)) f.EditWait.ClearSelection();
    return k;
  });
}

// The edit ends as the enabling rule leaves it for the new edge, not as it
// was before the call: disabled with the edge off, enabled with it on.
KX_EXPORT ScopeSetActiveTriggerEdge(int32_t k, int32_t edge) {
  return TriggerFrame(k, false, [=](TMain_Form& f) {
    TriggerControlsShown shown(f);
    shown.KeepEditState();
    f.FOsc.TriggerEnable = edge > 0 ? 0 : edge < 0 ? 1 : -1;   // the step before the wanted edge
    f.BtnTrgClick();
    return k;
  });
}

KX_EXPORT ScopeSetTrigHoldOffSmplsNum(int32_t k, int32_t samples) {
  return SetterFrame(k, [=](TMain_Form& f) {
    f.FOsc.TrigHoldOffSmplsNum = std::clamp(samples, 0, 1999999999);
    return k;
  });
}
