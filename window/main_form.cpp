// Construction of the scope window from its form description, and the hosts
// through which the engine and the settings reach it.
#include "window/main_form.h"

#include <new>

#include "engine/osc.h"
#include "platform/win32/app.h"
#include "platform/win32/messages.h"
#include "platform/win32/modal.h"
#include "platform/win32/pump.h"
#include "storage/ini_file.h"
#include "storage/win32/rtfile_win32.h"
#include "window/dump_worker.h"
#include "window/slot_table.h"

namespace {

// The rings' blocks: fixed global memory.
class GlobalBlockAllocator : public IBlockAllocator {
 public:
  void* Alloc(size_t bytes) override { return GlobalAlloc(GMEM_FIXED, bytes); }
  bool Free(void* block) override { return GlobalFree(static_cast<HGLOBAL>(block)) == nullptr; }
};
GlobalBlockAllocator gGlobalAllocator;

kxw::FontDesc ToFontDesc(const FontSpec& f) {
  kxw::FontDesc d;
  d.name = f.name;
  d.height = f.height;
  d.style = f.bold ? kFontBold : 0;
  d.color = f.color == kDefaultColor ? 0 : f.color;
  d.fixedPitch = f.fixedPitch;
  return d;
}

}  // namespace

IBlockAllocator* TMain_Form::RingAllocator = &gGlobalAllocator;

TMain_Form::TMain_Form() = default;

TMain_Form::~TMain_Form() {
  worker_.reset();
  if (releaseWnd_) DestroyWindow(releaseWnd_);
}

TMain_Form* TMain_Form::Construct() {
  // Storage's modal questions go through the same hook as the window's, and
  // its settings files through the system's file calls; no modal loop runs
  // under a data lock.
  kxw::InstallPortableModalHook();
  kxw::SetModalAround(&RunOutsideSlotLocks);
  SetSettingsFileSystem(&Win32FileSystem());
  TMain_Form* f = new (std::nothrow) TMain_Form();
  if (!f) return nullptr;
  if (!f->Build()) {
    delete f;
    return nullptr;
  }
  f->FormCreate();
  return f;
}

TMain_Form::HandlerScope::~HandlerScope() {
  // Still counted as a handler while a message box is up, so that a release
  // arriving meanwhile waits for it.
  if (counted_ && f_.handlerDepth_ == 1) f_.ShowReportedErrors();
  if (counted_ && --f_.handlerDepth_ == 0 && f_.releasePending_ && f_.releaseWnd_)
    PostMessageA(f_.releaseWnd_, kxw::WM_KX_RELEASE, 0, 0);
}

kxw::Control& TMain_Form::ControlOf(ControlId id) {
  switch (id) {
    case kPanel1: return Panel1;
    case kPanel2: return Panel2;
    case kUpDownVScale: return UpDownVScale;
    case kUpDownHScale: return UpDownHScale;
    case kBtnZeroMove: return BtnZeroMove;
    case kSpnButGridSize: return SpnButGridSize;
    case kSpnButVertMov: return SpnButVertMov;
    case kBtnFindSignal: return BtnFindSignal;
    case kSpnButLM: return SpnButLM;
    case kBtnOldScale: return BtnOldScale;
    case kSpnButRM: return SpnButRM;
    case kBtnActiveLn: return BtnActiveLn;
    case kLabel3: return Label3;
    case kEditVol: return EditVol;
    case kChkHex: return ChkHex;
    case kCheckBoxDig: return CheckBoxDig;
    case kBtnTrg: return BtnTrg;
    case kBtnTrgBm: return BtnTrgBm;
    case kCheckManStart: return CheckManStart;
    case kChckAutoSweep: return ChckAutoSweep;
    case kEditWait: return EditWait;
    case kBtnWait: return BtnWait;
    case kBtnMenu: return BtnMenu;
    case kBtnShowPanel: return BtnShowPanel;
    case kBtnTest: return BtnTest;
    case kBtnRd: return BtnRd;
    case kBtnPause: return BtnPause;
    case kOscPaintBox: return OscPaintBox;
    case kOscVertScale: return OscVertScale;
    case kLabelHG: return LabelHG;
    case kMemoClipBrd: return MemoClipBrd;
    case kBtnConnect: return BtnConnect;
    default: return Form;
  }
}

bool TMain_Form::Build() {
  kxw::InitCommonControlsOnce();
  kxw::FormParams fp;
  fp.caption = kFormSpec.caption;
  fp.left = kFormSpec.left;
  fp.top = kFormSpec.top;
  fp.clientWidth = kFormSpec.clientWidth;
  fp.clientHeight = kFormSpec.clientHeight;
  fp.minimizeBox = false;
  fp.maximizeBox = true;
  if (!Form.Create(fp)) return false;
  Form.SetSizeLimits(kFormSpec.minWidth, kFormSpec.minHeight, kFormSpec.maxWidth, kFormSpec.maxHeight);
  Form.SetFont(ToFontDesc(kFormSpec.font));

  for (const ControlSpec& s : kControls) {
    kxw::Control& parent = ControlOf(s.parent);
    const kxw::Bounds b{s.left, s.top, s.width, s.height};
    const std::string caption = s.caption ? s.caption : "";
    bool ok = false;
    switch (s.kind) {
      case ControlKind::Panel: ok = static_cast<kxw::Panel&>(ControlOf(s.id)).Create(parent, b); break;
      case ControlKind::PaintBox: ok = OscPaintBox.Create(parent, b); break;
      case ControlKind::Image: ok = OscVertScale.Create(parent, b); break;
      case ControlKind::Label: ok = static_cast<kxw::Label&>(ControlOf(s.id)).Create(parent, b, caption); break;
      case ControlKind::UpDownVert: ok = UpDownVScale.Create(parent, b, false, kScaleMin, kScaleMax); break;
      case ControlKind::UpDownHorz: ok = UpDownHScale.Create(parent, b, true, kHorScaleMin, kHorScaleMax); break;
      case ControlKind::BitmapButton:
        ok = static_cast<kxw::BitButton&>(ControlOf(s.id)).Create(parent, b, caption);
        break;
      case ControlKind::SpinButton: ok = static_cast<kxw::SpinButton&>(ControlOf(s.id)).Create(parent, b); break;
      case ControlKind::CheckBox: ok = static_cast<kxw::CheckBox&>(ControlOf(s.id)).Create(parent, b, caption); break;
      case ControlKind::Edit: {
        kxw::EditOptions o;
        if (s.id == kEditVol) { o.readOnly = true; o.tabStop = false; }
        ok = static_cast<kxw::Edit&>(ControlOf(s.id)).Create(parent, b, o);
        if (ok) static_cast<kxw::Edit&>(ControlOf(s.id)).SetText(caption);
        break;
      }
      case ControlKind::Memo: {
        kxw::EditOptions o;
        o.readOnly = true;
        o.border = false;
        ok = MemoClipBrd.Create(parent, b, o);
        break;
      }
    }
    if (!ok) return false;
    kxw::Control& c = ControlOf(s.id);
    c.SetAnchors(s.anchors);
    if (s.font.name) c.SetFont(ToFontDesc(s.font));
    if (s.color != kDefaultColor) c.SetColor(s.color);
    if (s.hint) c.SetHint(s.hint);
    c.SetVisible(s.visible);
    c.SetEnabled(s.enabled);
  }
  Panel1.SetBevel(kxw::Bevel::Lowered);
  Panel1.SetMinSize(8, 8);
  OscPaintBox.SetCursor(TCursor::Cross);
  OscVertScale.SetCursorHandle(LoadCursor(nullptr, IDC_SIZENS));
  LabelHG.SetTransparent(true);
  LabelHG.SetBackdrop(&OscVertScale);
  OscVertScale.AddOverlay(&LabelHG);
  // The upper halves of the two shift spin buttons lie under these buttons.
  BtnFindSignal.BringToFront();
  BtnOldScale.BringToFront();
  SpnButGridSize.SetGlyphs(&ImgList, kxw::kGlyphArrowUp, kxw::kGlyphArrowDown);
  SpnButVertMov.SetGlyphs(&ImgList, kxw::kGlyphArrowUp, kxw::kGlyphArrowDown);
  SpnButLM.SetGlyphs(&ImgList, kxw::kGlyphArrowLeft, kxw::kGlyphArrowLeft);
  SpnButRM.SetGlyphs(&ImgList, kxw::kGlyphArrowRight, kxw::kGlyphArrowRight);
  BtnFindSignal.SetGlyph(&ImgList, kxw::kGlyphFindSignal);
  BtnOldScale.SetGlyph(&ImgList, kxw::kGlyphPrevScale);
  BtnMenu.SetGlyph(&ImgList, kxw::kGlyphMenu);
  BtnTrg.SetGlyph(&ImgList, kGlyphTriggerOff);

  PopupMenu.SetImages(&ImgList);
  for (const MenuItemSpec& m : kMenuItems) {
    kxw::MenuItem& item = PopupMenu.Add(m.caption, m.image);
    item.enabled = m.enabled;
    item.visible = m.visible;
  }
  MenuItemOf(kStayTopItem).autoCheck = true;

  OpenDialog.defaultExt = "txt";
  OpenDialog.filter = "Textual files (*.txt)|*.txt";
  OpenDialog.fileMustExist = true;
  SaveDialog.defaultExt = "txt";
  SaveDialog.fileName = "Saved_Data";
  SaveDialog.filter = "Textual files (*.txt)|*.txt";
  SaveDialog.overwritePrompt = true;
  SaveSetsDialog.defaultExt = "ini";
  SaveSetsDialog.fileName = "Saved_ini_Scope";
  SaveSetsDialog.filter = "Configuration files (*.ini)|*.ini";

  kxw::OneShotTimer* timers[kTimerCount] = {&TimerOscStart, &TimerEdVl, &TimerWE, &Timer1, &Timer2Buf};
  for (const TimerSpec& t : kTimers) timers[t.id]->SetInterval(t.interval);

  // Events bound in the form description.
  Form.OnClose.Set(Handler([this](kxw::CloseAction& a) { FormClose(a); }));
  Form.OnShow.Set(Handler([this] { FormShow(); }));
  BtnShowPanel.OnClick.Set(Handler([this] { BtnShowPanelClick(); }));
  BtnConnect.OnClick.Set(Handler([this] { BtnConnectClick(); }));
  TimerEdVl.OnTimer.Set(Handler([this] { TimerEdVlTimer(); }));
  Timer2Buf.OnTimer.Set(Handler([this] { Timer2BufTimer(); }));
  BindPanelActions();
  BindTriggerControls();
  BindInputMap();
  BindMenu();
  BindReplay();
  BindPerformanceTest();

  FReader.FileSystem = &Win32FileSystem();
  FWriter.FileSystem = &Win32FileSystem();

  const char* cls = kxw::RegisterLayerClass("KalvitrexScopeRelease", &ReleaseProc, 0);
  releaseWnd_ = CreateWindowExA(0, cls, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                kxw::ModuleHandle(), nullptr);
  if (!releaseWnd_) return false;
  SetWindowLongPtrA(releaseWnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  return true;
}

// ---------------------------------------------------------------------------
// Release
// ---------------------------------------------------------------------------

void TMain_Form::Release() {
  if (releaseWnd_) PostMessageA(releaseWnd_, kxw::WM_KX_RELEASE, 0, 0);
}

void TMain_Form::DisposeUnused() {
  FormDestroy();
  delete this;
}

namespace {

// Retries a release that found its thread holding a lock of the slot table.
constexpr UINT_PTR kReleaseRetryTimer = 1;
constexpr UINT kReleaseRetryMs = 10;

}  // namespace

void TMain_Form::ReleaseNow() {
  // The destruction's message box pumps, and a second request (posted by
  // another frame, or the retry) may be waiting: the window goes once.
  if (releasing_) return;
  // A frame inside this window may still use it: the last one to return
  // posts the release again.
  if (handlerDepth_ > 0) {
    releasePending_ = true;
    return;
  }
  // The destruction waits for the worker, which may want this slot's data
  // lock, and may show a message box: it never runs under a lock of the
  // slot table (a handler or export of another window that pumps holds one).
  if (SlotLocksHeldByCaller()) {
    SetTimer(releaseWnd_, kReleaseRetryTimer, kReleaseRetryMs, nullptr);
    return;
  }
  releasing_ = true;
  KillTimer(releaseWnd_, kReleaseRetryTimer);
  FormDestroy();
  delete this;
}

LRESULT CALLBACK TMain_Form::ReleaseProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_TIMER && wp == kReleaseRetryTimer) {
    KillTimer(wnd, kReleaseRetryTimer);
    msg = kxw::WM_KX_RELEASE;
  }
  if (msg == kxw::WM_KX_RELEASE) {
    // ReleaseNow may delete the window object, and with it this window;
    // nothing here touches either afterwards.
    if (auto* f = reinterpret_cast<TMain_Form*>(GetWindowLongPtrA(wnd, GWLP_USERDATA))) f->ReleaseNow();
    return 0;
  }
  return DefWindowProcA(wnd, msg, wp, lp);
}

// ---------------------------------------------------------------------------
// Caption
// ---------------------------------------------------------------------------

void TMain_Form::ShowCaption() {
  std::string caption = "   " + FCaptionText;
  if (!FReadFileName.empty()) caption += ",  file for reading: " + FReadFileName;
  Form.SetCaption(caption);
}

// ---------------------------------------------------------------------------
// IOscHost
// ---------------------------------------------------------------------------

void TMain_Form::LockData() {
  const int32_t k = FOsc.SlotNo;
  if (SlotInRange(k) && Slots.SlotDataLock[k]) Slots.SlotDataLock[k]->Enter();
}

void TMain_Form::UnlockData() {
  const int32_t k = FOsc.SlotNo;
  if (SlotInRange(k) && Slots.SlotDataLock[k]) Slots.SlotDataLock[k]->Leave();
}

bool TMain_Form::SlotActive() const {
  const int32_t k = FOsc.SlotNo;
  // A freed window reads no entry of its old slot.
  return SlotHolds(k, this) && Slots.SlotActive[k];
}

void TMain_Form::SetSlotActive(bool on) {
  const int32_t k = FOsc.SlotNo;
  // A window whose slot was freed leaves the slot's entries alone.
  if (SlotHolds(k, this)) Slots.SlotActive[k] = on;
}

void TMain_Form::ProcessMessages() { kxw::ProcessMessages(); }

int32_t TMain_Form::Random(int32_t n) {
  // xorshift32: cheap, and seeded once at initialisation.
  uint32_t x = randomState_;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  randomState_ = x;
  return n > 0 ? static_cast<int32_t>(x % static_cast<uint32_t>(n)) : 0;
}

void TMain_Form::ShowMessage(const char* text) {
  kxw::LowerWhileModal lower(Form.Handle());
  kxw::ShowMessage(Form.Handle(), text ? text : "");
}

// ---------------------------------------------------------------------------
// Settings port
// ---------------------------------------------------------------------------

TFontSpec TMain_Form::SettingsPort::RulerFont() const {
  TFontSpec f;
  f.Name = f_.FOsc.VrulFontName;
  f.Size = f_.FOsc.VrulFontSize;
  f.Style = f_.FOsc.VrulFontStyle;
  return f;
}

TWindowPlacement TMain_Form::SettingsPort::Placement() const {
  TWindowPlacement p;
  p.Top = f_.Form.Top();
  p.Left = f_.Form.Left();
  p.Height = f_.Form.Height();
  p.Width = f_.Form.Width();
  return p;
}
