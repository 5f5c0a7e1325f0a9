// The scope window: one TMain_Form per scope, holding its controls, its
// engine record (FOsc) and the rest of its own fields, its timers and its
// input worker.
//
// How one scope is wired (see Construct, Create2, OscInit and
// TimerOscStartTimer): the controls are built from the form description;
// the engine record's references point at the trace area, the ruler, the
// scale controls and the timers; the record reaches the data lock, the
// connected flag and message pumping through this window (IOscHost); every
// control's window procedure runs under the scope's data lock; the drawing
// clock ticks on the window's thread and draws what the feeding thread
// plotted; in dump mode a worker thread feeds the engine from the input ring.
// The rules of its threads and locks: window/slot_table.h.
//
// Contents, by job (one source file each):
//   form_description.*     the form description as data: controls, menu
//                          items, timers, the wrappers' order
//   form_rules.*           rules that need no window: creation texts,
//                          placement, trace-area layout
//   (the window's own fields, TMainFormFields, are in storage/main_form_fields.h)
//   main_form.cpp          construction from the form description, the
//                          caption, the deferred release, the engine's host
//                          (IOscHost) and the settings port
//   life_cycle.cpp         FormCreate, Create2, OscInit, ring messages,
//                          start-up, resize, panel, show, close, destruction
//   control_locking.cpp    InterceptControls
//   error_report.cpp       errors shown to the user once the data lock is left
//   drawing_clock.cpp      TimerOscDraw, FormRestore, ScQuickUpDate, readout
//   trigger_controls.cpp   ShowTriggerCtrls, TriggerSrcCase
//   connection.cpp         BtnConnectClick, CleanScope
//   pacing.cpp             rendezvous, rendezvous step, message pacing,
//                          waking the worker, waiting for room
//   panel_actions.cpp      scale, zero line, view, grid, beam selector actions
//   trigger_handlers.cpp   edge, source, level, single and automatic sweep
//   replay.cpp             file replay and selection saving
//   performance_test.cpp   BtnTestClick
//   input_map.cpp          keys, mouse wheel, trace-area and ruler mouse
//   menu.cpp               menu, hints, stay on top, settings save, contact
//   dump_worker.*          TDumpTrd, the input worker of dump mode
//   ring_alloc.*           allocation of the sample rings and the input ring
#pragma once

#include "platform/win32/win.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/storage_ports.h"
#include "platform/win32/buttons.h"
#include "platform/win32/dialogs.h"
#include "platform/win32/edit.h"
#include "platform/win32/form.h"
#include "platform/win32/imagelist.h"
#include "platform/win32/label.h"
#include "platform/win32/menu.h"
#include "platform/win32/paintbox.h"
#include "platform/win32/panel.h"
#include "platform/win32/subclass.h"
#include "platform/win32/timer.h"
#include "platform/win32/updown.h"
#include "storage/main_form_fields.h"
#include "window/form_description.h"
#include "window/ring_alloc.h"

class TDumpTrd;

class TMain_Form : public TMainFormFields, public IOscHost {
 public:
  // Builds the hidden window from its form description and runs FormCreate;
  // null when the window cannot be made.
  static TMain_Form* Construct();
  ~TMain_Form() override;

  // --- Life cycle ---------------------------------------------------------
  void FormCreate();
  // Create2: the second step of creation, with the settings file name and
  // section suffix as ScopeCreate got them (either may be null): settings,
  // trigger controls, OscInit, control locking. False when the rings could
  // not be allocated.
  bool Create2(const char* iniFileName, const char* sectionSuffix);
  bool OscInit();
  void* FreeArrays();
  // The two warnings of a failed ring allocation are kept until
  // ShowCreationWarnings, which ScopeCreate calls once it has left the
  // library lock: nothing waits for a person under it.
  void AllocMsg();
  void AllocDmpMsg();
  void ShowCreationWarnings();
  void TimerOscStartTimer();
  void FormResize();
  void BtnShowPanelClick();
  void FormShow();
  void FormClose(kxw::CloseAction& action);
  void FormDestroy();

  // --- Control locking ----------------------------------------------------
  void InterceptControls();

  // --- Drawing clock and repaint ------------------------------------------
  void TimerOscDraw();
  void FormRestore();
  void FormRestProc();
  void ScQuickUpDate();
  void TimerEdVlTimer();
  void Timer2BufTimer();

  // --- Trigger controls at creation ---------------------------------------
  void ShowTriggerCtrls();
  void TriggerSrcCase();

  // --- Connection and clearing --------------------------------------------
  void BtnConnectClick();
  void EnableMenuAndTest();
  void CleanScope();

  // --- Control panel actions (panel_actions.cpp) --------------------------
  void BindPanelActions();
  // Handlers enter the data lock and run the action of the same name; an
  // action does nothing while another one is at work (FOsc.Busy).
  void UpDownVScaleClick();
  void UpDownHScaleClick();
  void BtnUpMoveClick();
  void BtnUpMoveProc();
  void BtnDownMoveClick();
  void BtnDownMoveProc();
  void BtnLeftMoveClick();
  void BtnLeftMoveProc();
  void BtnRightMoveClick();
  void BtnRightMoveProc();
  void BtnZeroMoveClick();
  void BtnZeroMoveProc();
  void BtnGridSizeUpClick();
  void BtnGridSizeUpProc();
  void BtnGridSizeDnClick();
  void BtnGridSizeDnProc();
  // The grid cell one step up or down (pixels 0), or to `pixels`; a size
  // off the grid's limits is refused. Empties the scale history either way.
  // Busy is the caller's.
  void ChangeGridSize(bool up, int32_t pixels);
  void BtnFindSignalClick();
  void BtnFindSignalProc();
  void BtnOldScaleClick();
  void BtnOldScaleProc();
  // Only while beam 1 or 2 is created and shown.
  void BtnActiveLnClick();
  // Runs whether or not Busy is set; handles pending messages midway.
  void BtnActiveLnProc();
  void CheckBoxDigClick();
  void ChkHexClick();
  void EditVolDblClick();
  // The view moves by `cells` grid cells of samples (positive: newer samples
  // come in), at least one sample; no Busy or empty-ring test.
  void ShiftViewByCells(int32_t cells);

  // --- Trigger control handlers (trigger_handlers.cpp) --------------------
  void BindTriggerControls();
  // Steps the edge: off, rising, falling, off. Also run without a click, after
  // the edge was preset, to apply it.
  void BtnTrgClick();
  void BtnTrgBmClick();
  void EditWaitChange();
  void CheckManStartClick();
  void BtnWaitClick();
  void ChckAutoSweepClick();
  void TimerWETimer();
  void TrgItemClick();

  // --- Keyboard and mouse map (input_map.cpp) -----------------------------
  void BindInputMap();
  // What a key or a wheel notch leads to.
  enum class InputAction {
    Outside,  // wheel only: not over the plot area, left unhandled
    None,
    NextBeam, VScaleUp, VScaleDown, HScaleUp, HScaleDown, GridSizeUp, GridSizeDown,
    FindSignal, ZeroMove, PrevScale, ToggleJaggies, SaveSettings,
    ViewShiftLeft, ViewShiftRight, ZeroLinesUp, ZeroLinesDown,
    WheelZeroUp, WheelZeroDown, WheelShiftLeft, WheelShiftRight,
  };
  static InputAction KeyAction(int virtualKey, kxw::ShiftState shift);
  InputAction WheelAction(bool down, kxw::ShiftState shift, POINT screenPos) const;
  void RunInputAction(InputAction a);
  void FormKeyDown(int virtualKey, kxw::ShiftState shift);
  void FormMouseWheel(bool down, kxw::ShiftState shift, POINT screenPos, bool& handled);
  void OscPaintBoxMouseDown(kxw::MouseButton button, kxw::ShiftState shift, int x, int y);
  void OscPaintBoxMouseMove(kxw::ShiftState shift, int x, int y);
  void OscPaintBoxMouseUp(kxw::MouseButton button, kxw::ShiftState shift, int x, int y);
  void OscVertScaleDblClick();
  void OscVertScaleMouseDown(kxw::MouseButton button, kxw::ShiftState shift, int x, int y);
  void OscVertScaleMouseMove(kxw::ShiftState shift, int x, int y);
  void OscVertScaleMouseUp(kxw::MouseButton button, kxw::ShiftState shift, int x, int y);

  // --- Menu, hints and window options (menu.cpp) --------------------------
  void BindMenu();
  void BtnMenuClick();
  void CopyItemClick();
  void HintsItemClick();
  // Applies FScopeShowHints to the hinted controls and the item's caption.
  void ShowHideHints();
  void StayTopItemClick();
  void PopSaveSetClick();
  void PopHelpClick();
  void Timer1Timer();
  void ExitItemClick();
  // The contact box's text: the contact lines, then the e-mail lines.
  static std::string ContactText();

  // --- File replay and selection saving (replay.cpp) ----------------------
  void BindReplay();
  void FileItemClick();
  // Sender: the control or menu item that asks; &BtnPause continues a pause.
  void BtnRdClick(const void* Sender);
  void BtnPauseClick(const void* Sender);
  void SaveselectedItemClick();
  bool WriteSelectionFile(const std::string& path);

 private:
  void ReplayLoop();
  void ReplayFinish();
  void ReplayPace(int32_t ms);
  bool replayLooping_ = false;   // a ReplayLoop is on the stack
 public:

  // --- Performance test (performance_test.cpp) ----------------------------
  void BindPerformanceTest();
  void BtnTestClick();
  // One generator step: add the increment, then wrap to -20 from 280 on.
  static double TestStep(double g, long double increment);
  // Samples per second of a phase of that many milliseconds, in whole thousands.
  static int32_t TestRate(int32_t elapsedMs);
  static std::string TestReport(int32_t three, int32_t two, int32_t one);

  // --- For the library ----------------------------------------------------
  // The window caption from FCaptionText and FReadFileName: three blanks and
  // the caption text, then the file chosen for reading while there is one.
  void ShowCaption();
  void SetBeamSelectorVisible(bool on) { BtnActiveLn.SetVisible(on); }
  void ShowScope() { Form.ShowForm(); }
  void HideScope() { Form.HideForm(); }
  void StopDrawingClock() { TimerOscStart.SetEnabled(false); }
  void StopContactTimer() { Timer1.SetEnabled(false); }
  // The rendezvous: a null message sent to the window; no lock may be held.
  void Rendezvous();
  static void Rendezvous(HWND window);
  // The null message when requested, or on every 4096th counted step of the
  // slot (a window whose slot was freed no longer counts).
  void RendezvousStep();
  // Handles the calling thread's pending messages every EventsProcDivider
  // calls, unless Busy.
  void MessagePacing();
  // Starts the worker at the first call, wakes it later (dump mode).
  void WakeWorker();
  // Producer side after publishing a record: a signal only for a sleeping worker.
  void WakeWorkerIfAsleep();
  // Waits a millisecond for room in the input ring; on the window's own
  // thread it answers the messages sent to the window meanwhile.
  void WaitForRoom();
  // Destroys the window when its thread next handles messages, or, while a
  // long handler of the window is at work, when that handler returns.
  void Release();
  // Destroys a window whose creation failed, at once.
  void DisposeUnused();
  HWND Handle() const { return Form.Handle(); }
  bool OnWindowThread() const { return Form.OnOwnThread(); }

  // Held by every frame of the window's thread that is inside the window
  // and may pump messages: its handlers (control messages, timer ticks, form
  // events, long handlers such as a replay) and the exports that pump (the
  // intake). A release that arrives meanwhile, through messages a frame
  // pumps, waits until the last one has returned. On another thread it
  // counts nothing: only the window's thread runs the release.
  class HandlerScope {
   public:
    explicit HandlerScope(TMain_Form& f) : f_(f), counted_(f.OnWindowThread()) {
      if (counted_) ++f_.handlerDepth_;
    }
    ~HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;
   private:
    TMain_Form& f_;
    bool counted_;
  };

  // A handler bound to an event of a control, timer or the form: it runs in
  // a HandlerScope, and an error inside it ends that handler only, since
  // nothing may raise through the window system's frames; its message
  // reaches the user (ReportCurrentError).
  template <typename F>
  auto Handler(F f) {
    return [this, f](auto&&... args) {
      HandlerScope h(*this);
      try {
        f(args...);
      } catch (...) {
        ReportCurrentError();
      }
    };
  }

  // --- Errors that reach the user (error_report.cpp) ----------------------
  // Shows `text` in a message box: at once outside the window's handlers,
  // otherwise when the outermost handler has returned.
  void ReportError(const std::string& text);
  // Inside a catch block: reports the message of the error being handled.
  void ReportCurrentError();

  // The ring allocator of every window (tests replace it).
  static IBlockAllocator* RingAllocator;

  // --- IOscHost -----------------------------------------------------------
  void LockData() override;
  void UnlockData() override;
  bool SlotActive() const override;
  void SetSlotActive(bool on) override;
  void ProcessMessages() override;
  int32_t Random(int32_t n) override;
  void ShowMessage(const char* text) override;

  // What the settings read and write of the window's controls.
  class SettingsPort : public ISettingsWindow {
   public:
    explicit SettingsPort(TMain_Form& f) : f_(f) {}
    IUpDown& UpDownHScale() override { return f_.UpDownHScale; }
    IUpDown& UpDownVScale() override { return f_.UpDownVScale; }
    bool TestButtonVisible() const override { return f_.BtnTest.Visible(); }
    void SetTestButtonVisible(bool on) override { f_.BtnTest.SetVisible(on); }
    TFontSpec RulerFont() const override;
    TWindowPlacement Placement() const override;
    bool StayOnTop() const override { return f_.Form.StayOnTop(); }
   private:
    TMain_Form& f_;
  };
  SettingsPort Settings{*this};

  // --- Components ---------------------------------------------------------
  kxw::Form Form;
  kxw::Panel Panel1, Panel2;
  kxw::UpDown UpDownVScale, UpDownHScale;
  kxw::BitButton BtnZeroMove, BtnFindSignal, BtnOldScale, BtnActiveLn, BtnTrg, BtnTrgBm,
      BtnWait, BtnMenu, BtnShowPanel, BtnTest, BtnRd, BtnPause, BtnConnect;
  kxw::SpinButton SpnButGridSize, SpnButVertMov, SpnButLM, SpnButRM;
  kxw::Label Label3;   // the "VALUE:" caption beside the readout
  kxw::Label LabelHG;
  kxw::Edit EditVol, EditWait;
  kxw::CheckBox ChkHex, CheckBoxDig, CheckManStart, ChckAutoSweep;
  kxw::PaintBox OscPaintBox;
  kxw::Image OscVertScale;
  kxw::Memo MemoClipBrd;
  kxw::PopupMenu PopupMenu;
  kxw::FileDialog OpenDialog{kxw::FileDialog::Kind::Open};
  kxw::FileDialog SaveDialog{kxw::FileDialog::Kind::Save};
  kxw::FileDialog SaveSetsDialog{kxw::FileDialog::Kind::Save};
  kxw::ImageList ImgList;
  kxw::OneShotTimer TimerOscStart;  // the start timer; from start-up on, the one-shot drawing clock
  kxw::OneShotTimer TimerEdVl;      // one-shot refresh of the readout edit from ReadoutText
  kxw::OneShotTimer TimerWE;        // re-enables "Wait for next..." after a single sweep
  kxw::OneShotTimer Timer1;         // delays the contact message until the menu has closed
  kxw::OneShotTimer Timer2Buf;      // never started; its tick would ask for a rendezvous

  // The control of a wrapper entry (1..32).
  kxw::Control& ControlOf(ControlId id);
  kxw::MenuItem& MenuItemOf(MenuItemId id) { return PopupMenu.Item(id); }

 private:
  TMain_Form();
  bool Build();
  void ReleaseNow();
  static LRESULT CALLBACK ReleaseProc(HWND, UINT, WPARAM, LPARAM);
  void ShowReportedErrors();
  std::vector<std::string> reportedErrors_;   // waiting for the outermost handler's end

  // The control wrappers by ControlId; each keeps the procedure it replaced.
  kxw::ProcWrapper wrappers_[kControlCount + 1];
  std::unique_ptr<TDumpTrd> worker_;   // the input worker, dump mode only
  HWND releaseWnd_ = nullptr;      // message-only window that runs the deferred release
  int handlerDepth_ = 0;           // window thread only
  bool releasePending_ = false;
  bool releasing_ = false;         // the release has begun
  std::vector<const char*> creationWarnings_;   // shown by ShowCreationWarnings
  uint32_t randomState_ = 1;
};
