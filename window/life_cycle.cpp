// The window's life: creation in three steps, start-up, relayout, first
// show, close box, and destruction.
#include <algorithm>

#include "engine/osc.h"
#include "platform/win32/modal.h"
#include "storage/scope_settings.h"
#include "window/dump_worker.h"
#include "window/form_rules.h"
#include "window/main_form.h"
#include "window/slot_table.h"

namespace {

int32_t ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int32_t ScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

}  // namespace

void TMain_Form::FormCreate() {
  FScopeShowHints = false;
  const TFormSize s = InitialFormSize(ScreenWidth(), ScreenHeight());
  Form.SetWidth(s.width);
  Form.SetHeight(s.height);
  BtnRd.SetCaption("Start read from file");
  FYieldRequested = true;
}

// Works in a fixed order: texts, settings, trigger controls, OscInit, then the check boxes. False
// means that OscInit could not get its buffers, and the steps after it were not done.
bool TMain_Form::Create2(const char* iniFileName, const char* sectionSuffix) {
  FReading = false;
  FReadPaused = false;
  FReadFileName.clear();
  char dir[MAX_PATH + 1] = {};
  const DWORD n = GetCurrentDirectoryA(sizeof dir, dir);
  // The call returns 0 on failure and the needed size when the buffer is too short, so only a
  // length below the buffer size is a real path; otherwise the directory stays empty.
  FStartDir = n > 0 && n < sizeof dir ? std::string(dir, n) : std::string();
  FIniFileName.clear();

  FIniFileName = CopyCreateText(iniFileName, kDefaultIniName);
  FIniSectionSuffix = CopyCreateText(sectionSuffix, "");
  LoadScopeSettings(*this, Settings);
  ShowCaption();

  // Trigger controls from the loaded edge.
  TOscilloscope& R = FOsc;
  const bool edgeOn = R.TriggerEnable != 0;
  EditWait.SetEnabled(edgeOn);
  BtnTrgBm.SetEnabled(edgeOn);
  CheckManStart.SetEnabled(edgeOn);
  // Reads the enabled state set just above, so the wait button needs both an active edge and a
  // checked manual start.
  BtnWait.SetEnabled(CheckManStart.Enabled() && CheckManStart.Checked());
  R.WaitTrigger = edgeOn;
  if (!edgeOn) {
    // With no edge to wait for, the scope counts as armed from the start and automatic sweep has
    // no use.
    R.Armed = true;
    ChckAutoSweep.SetEnabled(false);
  } else {
    ChckAutoSweep.SetEnabled(!CheckManStart.Checked());
  }
  BtnTrg.SetGlyph(&ImgList, TriggerEdgeGlyph(R.TriggerEnable));
  ShowTriggerCtrls();

  SaveSetsDialog.initialDir = SaveDialog.initialDir = OpenDialog.initialDir = FStartDir;
  if (!OscInit()) return false;

  {
    // Detached so that showing the loaded value does not run the click handler as if the user had
    // clicked.
    kxw::DetachScope<kxw::Event<>> d(CheckBoxDig.OnClick);
    CheckBoxDig.SetChecked(R.ShowOscJaggies);
  }
  ChkHex.OnClick.Detach();
  if (R.ShowHexCheckBox) {
    ChkHex.SetVisible(true);
    ChkHex.SetChecked(R.ShowOscHexVal);
    // The handler returns only after the box has its value, and only when the box is shown; in the
    // other branch it stays detached and hex display is forced off.
    ChkHex.OnClick.Attach();
  } else {
    ChkHex.SetVisible(false);
    R.ShowOscHexVal = false;
    ChkHex.SetChecked(false);
  }
  {
    kxw::DetachScope<kxw::Event<>> d(ChckAutoSweep.OnClick);
    ChckAutoSweep.SetChecked(R.ScopeAutoSweep);
  }
  Panel1.SetDoubleBuffered(true);
  FRulerDragLeft = FRulerDragRight = false;
  FRulerDragY = 0;
  InterceptControls();
  FYieldRequested = true;
  return true;
}

// The saved placement, clamped in place; the position only when accepted.
static void ApplyPlacement(TMain_Form& f) {
  TPlacement p{f.FScopeFormTop, f.FScopeFormLeft, f.FScopeFormHeight, f.FScopeFormWidth};
  const TPlacementResult r = ApplyPlacementRule(p, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  // The corrected values are stored back, so the second call from FormShow starts from them.
  f.FScopeFormTop = p.top;
  f.FScopeFormLeft = p.left;
  f.FScopeFormHeight = p.height;
  f.FScopeFormWidth = p.width;
  f.Form.SetHeight(r.height);
  f.Form.SetWidth(r.width);
  if (r.applyTop) f.Form.SetTop(r.top);
  if (r.applyLeft) f.Form.SetLeft(r.left);
}

bool TMain_Form::OscInit() {
  TOscilloscope& R = FOsc;
  // Asks FormShow to apply the placement once more when the window first appears.
  FApplyPlacement = true;
  ApplyPlacement(*this);

  OscInitRecord(R);
  // Mixing in the object's address gives windows created in the same tick different seeds, and the
  // set low bit keeps the state from being zero.
  randomState_ = (GetTickCount() ^ static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this))) | 1u;

  R.PTimerOscStart = &TimerOscStart;
  R.PTimerEdVl = &TimerEdVl;
  R.PTimerWE = &TimerWE;

  if (!AllocSampleRings(R, *RingAllocator, [&] { AllocMsg(); })) return false;
  if (FDumpMode) {
    void* ring = AllocDumpRing(FDumpCapacity, sizeof(TDumpSample), *RingAllocator, [&] { AllocDmpMsg(); });
    if (!ring) return false;
    // The ring and its indices are ready before the worker is created, since the worker is handed
    // this form.
    FDumpRing = static_cast<TDumpSample*>(ring);
    FDumpWriteIndex = 0;
    FDumpReadIndex = 0;
    FPendingExternal = 0.0;
    FQuickUpdatePending = false;
    worker_.reset(new TDumpTrd(*this));
  }
  // Must follow the allocation, because AllocMsg may have cut BfrSmplSize to the minimum.
  OscBufInit(R, R.BfrSmplSize);

  R.RulerCanvas = &OscVertScale.Canvas();
  R.PlotCanvas = &OscPaintBox.Canvas();
  R.PBtnOldScale = &BtnOldScale;
  R.PLabelHG = &LabelHG;
  R.PEditVol = &EditVol;
  R.PMemoClipBrd = &MemoClipBrd;
  R.PUpDownHScale = &UpDownHScale;
  R.PUpDownVScale = &UpDownVScale;
  R.POscPaintBox = &OscPaintBox;
  R.POscVertScale = &OscVertScale;
  R.PCheckManStart = &CheckManStart;
  R.PChkHex = &ChkHex;
  R.PChckAutoSweep = &ChckAutoSweep;
  R.PCheckBoxDig = &CheckBoxDig;
  R.Host = this;

  ApplyAppearance(R, FSets);
  EditVol.SetColor(R.BackColor);
  EditVol.SetFontColor(R.BeamColor[0]);
  LabelHG.SetFontColor(R.HorScaleColor);
  // The font has to be set before the text measurements below, which decide the ruler width and
  // the digit height.
  R.RulerCanvas->SetFont(R.VrulFontName, R.VrulFontSize, R.VrulFontStyle, true);

  // Trace-area layout.
  const TTraceLayout l =
      TraceAreaLayout(OscVertScale.Left(), R.RulerCanvas->TextExtent("-888888888888").cx, Panel1.Width(),
                      Panel1.Height(), Panel2.Height(), Panel2.Visible());
  OscVertScale.SetWidth(l.rulerWidth);
  OscPaintBox.SetBounds({l.paintLeft, OscPaintBox.Top(), l.paintWidth, l.paintHeight});
  R.ScreenWidth = std::min<int32_t>(OscPaintBox.Width(), kMaxColumns - 1);
  // The scale label keeps the size of its widest caption (20000 samples per
  // cell) in whatever font the ruler gives it.
  LabelHG.FitTo(" Hor.=20000");
  R.ScreenHeight = OscPaintBox.Height();

  BtnActiveLn.SetFontColor(R.BackColor);   // all beams controlled

  R.DigitHeight = R.RulerCanvas->TextExtent("8").cy;
  // A grid cell is at least half a digit high: digits of 16 pixels raise a cell of 5 to 8. The
  // scales and zero lines below use the final size.
  R.GridCellPixelsSize = std::max<int32_t>(R.GridCellPixelsSize, R.DigitHeight * 100 / 200);
  R.HorCellPixels = R.GridCellPixelsSize;

  R.SelRect = TRect{0, 1, 0, OscPaintBox.Height() - 2};

  for (int b = 0; b < 3; ++b) R.VertIdxApplied[b] = R.VertScaleIdx[b];
  R.HorIdxApplied = UpDownHScale.Position();
  for (int b = 0; b < 3; ++b) R.PixPerUnit[b] = R.GridCellPixelsSize / R.BeamVertScale[b];

  const int32_t mid = R.ScreenHeight / 2;
  // Rows grow downwards, so a positive offset lies above the middle. At height 400, with offset 2
  // and 40 pixels per unit, the line is at 200 - 80 = 120.
  for (int b = 0; b < 3; ++b) R.ZeroY[b] = mid - R.BeamVertOffset[b] * R.PixPerUnit[b];
  OscSnapZeroLines(R);

  OscDrawRuler(R);
  MemoClipBrd.Clear();
  ShowHideHints();
  TriggerSrcCase();

  Form.SetStayOnTop(FScopeStayOnTop == TFormStyle::fsStayOnTop);
  {
    kxw::MenuItem& item = MenuItemOf(kStayTopItem);
    kxw::DetachScope<kxw::Event<>> d(item.OnClick);
    item.checked = Form.StayOnTop();
  }
  return true;
}

void* TMain_Form::FreeArrays() { return FreeSampleRings(FOsc, *RingAllocator); }

void TMain_Form::AllocMsg() {
  // Whatever was already allocated is released before the size drops to the minimum. The warning
  // is only queued, and ShowCreationWarnings displays it later.
  FreeArrays();
  FOsc.BfrSmplSize = kMinRingSamples;
  creationWarnings_.push_back(kSampleRingWarning);
}

void TMain_Form::AllocDmpMsg() {
  FDumpCapacity = kMinDumpRecords;
  creationWarnings_.push_back(kDumpRingWarning);
}

void TMain_Form::ShowCreationWarnings() {
  // The boxes pump messages: a handler may destroy the scope meanwhile.
  HandlerScope inside(*this);
  std::vector<const char*> warnings;
  // Taking the list over first means that a nested call during a message box finds it empty and
  // shows nothing twice.
  warnings.swap(creationWarnings_);
  for (const char* text : warnings)
    kxw::MessageBoxModal(Form.Handle(), text, FCaptionText + kWarningCaptionSuffix, MB_OK);
}

void TMain_Form::TimerOscStartTimer() {
  TOscilloscope& R = FOsc;
  // Start-up runs once: the timer is stopped here, then given TimerOscDraw as its handler with an
  // interval of 50 ms.
  TimerOscStart.SetEnabled(false);
  DataLock data(this);
  {
    CanvasLock c(R.PlotCanvas);
    R.PlotCanvas->SetBrushColor(R.BackColor);
    R.PlotCanvas->SetPenWidth(1);
    R.PlotCanvas->SetPenStyle(kPenSolid);
    OscRedraw(R, kRedrawColumns | kRedrawGrid | kRedrawScreen);
  }
  TimerOscStart.OnTimer.Clear();
  TimerOscStart.SetInterval(50);
  TimerOscStart.OnTimer.Set(Handler([this] { TimerOscDraw(); }));
  // Painting is bound only after the first full redraw, and resizing last of all, so neither
  // handler runs on a plot not yet drawn.
  OscPaintBox.OnPaint.Set(Handler([this] { FormRestore(); }));
  R.Busy = false;
  R.InAddSample = false;
  OscVertScale.SetHeight(OscPaintBox.Height());
  FormResize();
  Form.OnResize.Set(Handler([this] { FormResize(); }));
}

void TMain_Form::FormResize() {
  DataLock data(this);
  // Both events are off while the engine resizes, so changes it makes to the controls do not come
  // back here.
  kxw::DetachScope<kxw::Event<>> resize(Form.OnResize);
  kxw::DetachScope<kxw::Event<>> paint(OscPaintBox.OnPaint);
  BtnOldScale.SetEnabled(false);
  OscHistInit(FOsc.History, kHistCapacity);
  OscResize(FOsc);
}

void TMain_Form::BtnShowPanelClick() {
  DataLock data(this);
  BtnShowPanel.SetEnabled(false);
  const bool show = !Panel2.Visible();
  Panel2.SetVisible(show);
  OscPaintBox.SetHeight(PaintHeightAfterPanelToggle(Panel1.Height(), Panel2.Height(), show));
  BtnShowPanel.SetCaption(show ? "Hide panel" : "Show panel");
  // The window itself keeps its size, so the relayout is called directly. For panels 500 and 100
  // high the plot is now 392 with the strip, or 494 without.
  FormResize();
  BtnShowPanel.SetEnabled(true);
}

void TMain_Form::FormShow() {
  // The handler removes itself, so later shows leave the window where the user put it.
  Form.OnShow.Clear();
  if (FApplyPlacement) {
    ApplyPlacement(*this);
    FApplyPlacement = false;
  }
}

void TMain_Form::FormClose(kxw::CloseAction& action) {
  DataLock data(this);
  {
    kxw::DetachScope<kxw::Event<kxw::CloseAction&>> d(Form.OnClose);
    Form.Minimize();
  }
  // Closing only minimizes: None keeps the window and its data alive until it is destroyed.
  action = kxw::CloseAction::None;
}

void TMain_Form::FormDestroy() {
  TOscilloscope& R = FOsc;
  const int32_t k = R.SlotNo;
  // The slot is released only if it still holds this window, so another scope's entry is left
  // alone.
  if (SlotHolds(k, this)) Slots.SlotActive[k] = false;
  TimerOscStart.SetEnabled(false);
  R.Stopped = true;
  Timer2Buf.SetEnabled(false);
  Timer1.SetEnabled(false);
  if (worker_) {
    // The worker has to end before the rings are freed further down, because it was given this
    // form and its data.
    worker_->Stop();
    worker_.reset();
  }
  if (FReading) {
    RTFileClose(FReader);
    FReading = false;
  }
  // A non-null result counts as a failure to free. The pointers are cleared either way, so nothing
  // can reach the old buffers through them.
  if (FreeArrays()) ShowMessage("Error of memory dismissal.");
  R.BuffersAllocated = false;
  R.BeamBuf[0] = R.BeamBuf[1] = R.BeamBuf[2] = nullptr;
  R.SerialBuf = nullptr;
  if (FDumpRing) {
    if (!RingAllocator->Free(FDumpRing)) ShowMessage("Error of memory dismissal.");
    FDumpRing = nullptr;
  }
}
