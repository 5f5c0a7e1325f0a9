// Forms and controls: geometry, key preview, cached state, events.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/win32/buttons.h"
#include "platform/win32/edit.h"
#include "platform/win32/form.h"
#include "platform/win32/imagelist.h"
#include "platform/win32/label.h"
#include "platform/win32/messages.h"
#include "platform/win32/panel.h"
#include "platform/win32/paintbox.h"
#include "platform/win32/pump.h"
#include "platform/win32/subclass.h"
#include "platform/win32/timer.h"
#include "platform/win32/updown.h"

#include <commctrl.h>

using namespace kxw;

namespace {

// Each test gets a new form whose window belongs to the test's own thread. That thread is the
// window thread, so nothing posted to it happens until the test pumps with ProcessMessages,
// PumpFor or PumpUntil. The form starts hidden, and tests that need focus or painting show it
// first. Controls are locals of the test body, so they are destroyed before the form.
class FormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FormParams p;
    p.caption = "   Oscilloscope";
    p.left = 20;
    p.top = 20;
    p.clientWidth = 400;
    p.clientHeight = 200;
    p.minimizeBox = false;
    ASSERT_TRUE(form.Create(p));
  }
  // Runs `f` on another thread while this (the window's) thread handles no
  // messages at all: `f` must not need it.
  template <class F>
  static bool DoneWithoutWindowThread(F f) {
    std::atomic<bool> done{false};
    std::thread t([&] { f(); done = true; });
    DWORD start = GetTickCount();
    while (!done && GetTickCount() - start < 2000) Sleep(5);  // no pumping here
    // Taken before the join, so a function that finishes only after the 2000 ms limit still counts
    // as a failure.
    bool ok = done;
    t.join();
    return ok;
  }
  Form form;
};

}  // namespace

TEST_F(FormTest, ClientSizeLimitsAndAnchorsFollowResize) {
  EXPECT_EQ(form.ClientWidth(), 400);
  EXPECT_EQ(form.ClientHeight(), 200);
  EXPECT_FALSE(form.Visible());
  Panel all, right;
  ASSERT_TRUE(all.Create(form, {2, 3, 396, 150}));
  all.SetAnchors(kAnchorsAll);
  ASSERT_TRUE(right.Create(form, {300, 170, 90, 20}));
  right.SetAnchors(kAnchorRight | kAnchorBottom);

  // The client area grows by 100 x 60. Anchored on all sides, the first panel stretches from 396 x
  // 150 to 496 x 210. Anchored right and bottom, the second moves from (300, 170) to (400, 230)
  // and keeps its width.
  form.SetClientSize(500, 260);
  EXPECT_EQ(all.Width(), 496);
  EXPECT_EQ(all.Height(), 210);
  EXPECT_EQ(right.Left(), 400);
  EXPECT_EQ(right.Top(), 230);
  EXPECT_EQ(right.Width(), 90);

  form.SetSizeLimits(360, 160, 4095, 3071);
  // 100 x 50 is under the minimum, so the form ends at 360 x 160. The limits apply to the whole
  // window, hence Width and Height here and not the client size.
  form.SetBounds({form.Left(), form.Top(), 100, 50});
  EXPECT_EQ(form.Width(), 360);
  EXPECT_EQ(form.Height(), 160);
}

TEST_F(FormTest, KeysReachTheFormBeforeTheFocusedControl) {
  form.ShowForm();
  Edit edit;
  ASSERT_TRUE(edit.Create(form, {10, 10, 100, 20}));
  // Both handlers draw their number from the shared `order` counter, so the values record which
  // event ran first.
  int formKey = 0, order = 0, formOrder = 0, editOrder = 0;
  form.OnKeyDown.Set([&](int vk, ShiftState) {
    formKey = vk;
    formOrder = ++order;
  });
  edit.OnChange.Set([&] { editOrder = ++order; });
  ASSERT_TRUE(edit.SetFocus());
  SendMessageA(edit.Handle(), WM_KEYDOWN, 'A', 0);
  // Messages sent directly do not pass through TranslateMessage, so the character has to be sent
  // as well. It is this message, not the key-down, that puts the "a" into the edit.
  SendMessageA(edit.Handle(), WM_CHAR, 'a', 0);
  EXPECT_EQ(formKey, 'A');
  EXPECT_EQ(formOrder, 1);
  EXPECT_EQ(editOrder, 2);
  EXPECT_EQ(edit.Text(), "a");
}

TEST_F(FormTest, FocusOnlyWhenTheControlCanTakeIt) {
  Edit edit;
  ASSERT_TRUE(edit.Create(form, {10, 10, 100, 20}));
  EXPECT_FALSE(edit.SetFocus());  // the form is not shown yet
  form.ShowForm();
  edit.SetEnabled(false);
  EXPECT_FALSE(edit.CanFocus());
  EXPECT_FALSE(edit.SetFocus());
  edit.SetEnabled(true);
  EXPECT_TRUE(edit.SetFocus());
  EXPECT_TRUE(edit.Focused());
}

TEST_F(FormTest, CheckBoxStateIsReadFromAnotherThreadWithoutAMessage) {
  CheckBox box;
  ASSERT_TRUE(box.Create(form, {10, 10, 80, 20}, "Manual"));
  int clicks = 0;
  box.OnClick.Set([&] { ++clicks; });
  SendMessageA(box.Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(clicks, 1);
  box.SetEnabled(false);
  // Each variable starts at the opposite of the expected value, so a read that did nothing would
  // fail. Visible() must be true although the form was never shown: it reports the control's own
  // state, not whether it can be seen on the screen.
  bool checked = false, enabled = true, visible = false;
  EXPECT_TRUE(DoneWithoutWindowThread([&] {
    checked = box.Checked();
    enabled = box.Enabled();
    visible = box.Visible();
    box.SetEnabled(true);  // posted, applied when the window thread runs
  }));
  EXPECT_TRUE(checked);
  EXPECT_FALSE(enabled);
  EXPECT_TRUE(visible);
  ProcessMessages();
  EXPECT_TRUE(IsWindowEnabled(box.Handle()));

  box.SetChecked(false);  // a change by the program runs the click too
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(SendMessageA(box.Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  {
    // Takes the handler off for this block only. The state still changes, the count stays at 2,
    // and the handler is attached again once the scope ends.
    DetachScope<Event<>> quiet(box.OnClick);
    box.SetChecked(true);
  }
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(box.OnClick.Attached());
}

TEST_F(FormTest, LabelAndPaintBoxWorkFromAnotherThread) {
  Label label;
  ASSERT_TRUE(label.Create(form, {4, 4, 60, 15}, "X"));
  PaintBox box;
  ASSERT_TRUE(box.Create(form, {0, 30, 200, 100}));
  form.ShowForm();
  ProcessMessages();
  EXPECT_TRUE(DoneWithoutWindowThread([&] {
    ILabel& l = label;
    l.SetCaption("10 ms");
    l.SetFont("Arial", 9, kFontBold);
    l.Invalidate();
    IPaintBox& pb = box;
    EXPECT_EQ(pb.Width(), 200);
    EXPECT_EQ(pb.Height(), 100);
    box.Canvas().SetBrushColor(0x0000FF);
    box.Canvas().FillRect({0, 0, 200, 100});
  }));
  // Checked before any message is pumped: the new caption must be readable at once, even though
  // the window thread has handled nothing since it was set.
  EXPECT_EQ(label.Caption(), "10 ms");
  ProcessMessages();
  EXPECT_EQ(label.Font().style, kFontBold);
}

// The trace area's canvas draws into memory; what it drew reaches the
// window at the end of a drawing step, or within the show gap when the last
// copy was just made, also when another thread drew. Repainting shows the
// bitmap as it is.
TEST_F(FormTest, PaintBoxShowsWhatItsCanvasDrewWithinTheShowGap) {
  PaintBox box;
  ASSERT_TRUE(box.Create(form, {0, 30, 200, 100}));
  form.ShowForm();
  ProcessMessages();
  // Lets time pass since the first paint, so that the next drawing does not fall within the show
  // gap and can be expected on the window immediately.
  PumpFor(50);
  auto onWindow = [&box](int x, int y) {
    // Reads the window itself and not the canvas's bitmap; only this shows that the copy to the
    // screen took place.
    WindowDC dc(box.Handle());
    return static_cast<TColor>(GetPixel(dc.dc(), x, y) & 0xFFFFFF);
  };
  EXPECT_TRUE(DoneWithoutWindowThread([&] {
    box.Canvas().SetBrushColor(0x0000FF);
    box.Canvas().FillRect({0, 0, 200, 100});
  }));
  EXPECT_EQ(onWindow(150, 50), 0x0000FFu);   // the first drawing is shown at once
  EXPECT_FALSE(box.ShowPending());

  for (int round = 0; round < 3; ++round) {
    // Rounds 0 and 2 draw 0xFFFF00 and round 1 draws 0x00FF00, each one row lower from y = 20. The
    // line at y = 21 is therefore still green when it is checked at the end.
    const TColor c = round % 2 ? 0x00FF00u : 0xFFFF00u;
    std::thread feeder([&] {
      // Makes the pen settings and the line one drawing step, which ends when the lock goes out of
      // scope.
      CanvasLock hold(&box.Canvas());
      box.Canvas().SetPenColor(c);
      box.Canvas().SetPenWidth(0);
      const TPoint line[] = {{10, 20 + round}, {190, 20 + round}};
      box.Canvas().Polyline(line, 2);
    });
    feeder.join();
    // The clock starts after the join, so the cost of starting the thread is not measured. The
    // 1000 ms below is only the point of giving up; the real limit is 50 ms.
    const DWORD drawn = GetTickCount();
    ASSERT_TRUE(PumpUntil([&] { return onWindow(100, 20 + round) == c; }, 1000)) << round;
    EXPECT_LE(GetTickCount() - drawn, 50u) << round;
    EXPECT_FALSE(box.ShowPending());
  }

  InvalidateRect(box.Handle(), nullptr, FALSE);
  // Sends WM_PAINT at once instead of waiting for the message loop. Nothing is drawn on the canvas
  // in between, so the old pixels must come from the bitmap.
  UpdateWindow(box.Handle());
  EXPECT_EQ(onWindow(150, 50), 0x0000FFu);
  EXPECT_EQ(onWindow(100, 21), 0x00FF00u);
}

TEST_F(FormTest, SpinButtonRepeatsWhileHeldAndStopsOnRelease) {
  SpinButton spin;
  ASSERT_TRUE(spin.Create(form, {10, 10, 23, 47}));
  spin.SetRepeat(50, 20);
  int up = 0, down = 0;
  spin.OnUpClick.Set([&] { ++up; });
  spin.OnDownClick.Set([&] { ++down; });
  // The control is 47 high, so y = 40 lies in the lower half and clicks down, while y = 3 further
  // on lies in the upper half and clicks up.
  SendMessageA(spin.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 40));
  EXPECT_EQ(down, 1);
  PumpFor(200);
  SendMessageA(spin.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 40));
  int held = down;
  // The press itself counts as one, so at least three repeats must arrive in the 200 ms. The bound
  // is loose because window timers are coarse.
  EXPECT_GE(held, 4);
  // Long enough for more repeats to arrive if the release had not stopped them.
  PumpFor(100);
  EXPECT_EQ(down, held);
  EXPECT_EQ(up, 0);
  SendMessageA(spin.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 3));
  SendMessageA(spin.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 3));
  EXPECT_EQ(up, 1);
}

TEST_F(FormTest, UpDownClickReportsNewPositionButSetPositionIsSilent) {
  UpDown ud;
  ASSERT_TRUE(ud.Create(form, {2, 2, 24, 48}, false, -23, 23));
  int clicks = 0;
  // Starts as the opposite of the expected button, so Next at the end can only come from the
  // handler.
  UpDownButton last = UpDownButton::Prev;
  ud.OnClick.Set([&](UpDownButton b) {
    ++clicks;
    last = b;
  });
  ud.SetPosition(5);
  EXPECT_EQ(ud.Position(), 5);
  // Asks the native control too, so the position kept by the wrapper and the real one are shown to
  // agree.
  EXPECT_EQ(SendMessageA(ud.Handle(), UDM_GETPOS32, 0, 0), 5);
  EXPECT_EQ(clicks, 0);
  // A position beyond the range is clamped, not refused: 99 becomes the upper limit, 23.
  ud.SetPosition(99);
  EXPECT_EQ(ud.Position(), 23);

  ud.SetPosition(0);
  // (12, 5) is in the upper half of the 24 x 48 vertical control, so one press and release steps
  // from 0 to 1 and reports Next.
  SendMessageA(ud.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 5));
  SendMessageA(ud.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(12, 5));
  ProcessMessages();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ud.Position(), 1);
  EXPECT_EQ(last, UpDownButton::Next);
}

TEST_F(FormTest, HintsRegisterWithTheFormsTooltip) {
  BitButton b;
  ASSERT_TRUE(b.Create(form, {10, 10, 60, 20}, "Trigger"));
  b.SetHint("Change trigger mode");
  b.SetShowHint(true);
  ASSERT_NE(form.ToolTip(), nullptr);
  // The button counts as a tool only while its hint is switched on: one tool now, none after
  // SetShowHint(false).
  EXPECT_EQ(SendMessageA(form.ToolTip(), TTM_GETTOOLCOUNT, 0, 0), 1);
  b.SetShowHint(false);
  EXPECT_EQ(SendMessageA(form.ToolTip(), TTM_GETTOOLCOUNT, 0, 0), 0);
}

// The tooltip belongs to no window, so the form itself can be on top; it
// still shows over the form on hover and goes with the form.
TEST_F(FormTest, HintShowsOnHoverOverAFormOnTopAndGoesWithTheForm) {
  BitButton b;
  ASSERT_TRUE(b.Create(form, {10, 10, 60, 20}, "Trigger"));
  b.SetHint("Change trigger mode");
  b.SetShowHint(true);
  form.ShowForm();
  form.SetStayOnTop(true);
  ProcessMessages();
  EXPECT_TRUE(form.StayOnTop());
  HWND tip = form.ToolTip();
  ASSERT_NE(tip, nullptr);
  RECT r;
  GetWindowRect(b.Handle(), &r);
  // The pointer is put over the button and its move delivered as the
  // system would, so the test does not depend on pointer events reaching
  // the virtual display.
  SetCursorPos(r.left + 5, r.top + 5);
  SendMessageA(b.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  // A tooltip appears only after a hover delay and needs messages handled meanwhile, so this pumps
  // until it is visible, for at most 5 seconds.
  EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(tip) != FALSE; }, 5000));
  // Showing the tooltip must not cost the form its place on top.
  EXPECT_TRUE(form.StayOnTop());
  form.DestroyHandle();
  EXPECT_FALSE(IsWindow(tip));
}

TEST_F(FormTest, BitButtonClicksEachPressAndCloseRunsTheHandler) {
  BitButton b;
  ASSERT_TRUE(b.Create(form, {10, 10, 60, 20}, "0"));
  int clicks = 0;
  b.OnClick.Set([&] { ++clicks; });
  SendMessageA(b.Handle(), BM_CLICK, 0, 0);
  // In a quick second click, Windows sends this message in place of a second WM_LBUTTONDOWN. The
  // button must treat it as a press, which makes two clicks together with BM_CLICK.
  SendMessageA(b.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(3, 3));
  SendMessageA(b.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  EXPECT_EQ(clicks, 2);

  form.ShowForm();
  // The handler changes the action through its reference. With Minimize, Close() leaves the window
  // alive, as the two checks below show.
  form.OnClose.Set([](CloseAction& a) { a = CloseAction::Minimize; });
  form.Close();
  EXPECT_TRUE(form.Minimized());
  EXPECT_TRUE(IsWindow(form.Handle()));
}

TEST_F(FormTest, WheelNotchesGoToTheFormFromAChild) {
  PaintBox box;
  ASSERT_TRUE(box.Create(form, {0, 0, 100, 100}));
  int ups = 0, downs = 0;
  form.OnMouseWheelUp.Set([&](ShiftState, POINT, bool& handled) { ++ups; handled = true; });
  form.OnMouseWheelDown.Set([&](ShiftState s, POINT, bool&) {
    ++downs;
    EXPECT_TRUE(s & kCtrl);
  });
  // The high word is the wheel distance and 120 is one notch, so -240 must raise the down event
  // twice. The two messages of 60 that follow add up to a single notch up.
  SendMessageA(box.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, -240), MAKELPARAM(50, 50));
  SendMessageA(box.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, 60), 0);
  SendMessageA(box.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, 60), 0);
  EXPECT_EQ(downs, 2);
  EXPECT_EQ(ups, 1);
}

TEST(ImageList, HasThirtyNineGlyphsAndRedTriggerEdgeGlyphs) {
  ImageList images;
  ASSERT_EQ(images.Count(), 39);
  for (int i = 0; i < images.Count(); ++i) EXPECT_TRUE(images.HasPicture(i)) << i;
  // One past the last index must answer false, not fail.
  EXPECT_FALSE(images.HasPicture(39));

  auto red = [&](int g, int x, int y) {
    int32_t p = images.Pixel(g, x, y);
    // A negative result never counts as red. Otherwise the low byte is the red channel, and the
    // limits accept any strong red with little green and blue, not just pure 0x0000FF.
    return p >= 0 && (p & 0xFF) > 150 && ((p >> 8) & 0xFF) < 60 && ((p >> 16) & 0xFF) < 60;
  };
  // Off: a red cross through the centre and the corners.
  EXPECT_TRUE(red(kGlyphTriggerOff, 7, 7));
  EXPECT_TRUE(red(kGlyphTriggerOff, 3, 3));
  EXPECT_TRUE(red(kGlyphTriggerOff, 12, 3));
  // Rising: low on the left, high on the right; the arrow points up.
  EXPECT_TRUE(red(kGlyphTriggerRise, 2, 13));
  EXPECT_TRUE(red(kGlyphTriggerRise, 13, 2));
  // The empty corners matter as much as the red ones: they tell the rising edge from the falling
  // one and from the cross.
  EXPECT_FALSE(red(kGlyphTriggerRise, 2, 2));
  EXPECT_TRUE(red(kGlyphTriggerRise, 5, 7));   // arrowhead base, below its tip
  EXPECT_FALSE(red(kGlyphTriggerRise, 5, 10));
  // Falling: high on the left, low on the right; the arrow points down.
  EXPECT_TRUE(red(kGlyphTriggerFall, 2, 2));
  EXPECT_TRUE(red(kGlyphTriggerFall, 13, 13));
  EXPECT_FALSE(red(kGlyphTriggerFall, 2, 13));
  EXPECT_TRUE(red(kGlyphTriggerFall, 5, 8));
  EXPECT_FALSE(red(kGlyphTriggerFall, 5, 5));
}

TEST_F(FormTest, ImageCanvasDrawsOnItsBitmapAndKeepsItOnResize) {
  Image img;
  ASSERT_TRUE(img.Create(form, {3, 3, 40, 60}));
  img.Canvas().SetBrushColor(0x00FF00);
  img.Canvas().FillRect(img.Canvas().ClipRect());
  {
    // The lock is held while the bitmap's DC is read directly, past the canvas.
    CanvasLock hold(&img.Canvas());
    EXPECT_EQ(GetPixel(img.BitmapDC(), 39, 59) & 0xFFFFFF, 0x00FF00u);
  }
  // The bitmap has to grow with the control and carry its contents over; the pixel at (10, 10) was
  // painted before the resize.
  img.SetHeight(100);
  EXPECT_EQ(img.Canvas().ClipRect().Bottom, 100);
  CanvasLock hold(&img.Canvas());
  EXPECT_EQ(GetPixel(img.BitmapDC(), 10, 10) & 0xFFFFFF, 0x00FF00u);
}

// The feeding thread holds the data lock while the window thread waits for
// that lock inside a wrapped control. Everything the engine does on the
// feeding thread must then finish without the window thread.
TEST_F(FormTest, FeedingThreadNeverWaitsForTheWindowThread) {
  PaintBox box;
  ASSERT_TRUE(box.Create(form, {0, 0, 200, 100}));
  CheckBox manual;
  ASSERT_TRUE(manual.Create(form, {0, 110, 80, 20}, "Manual"));
  BitButton wait;
  ASSERT_TRUE(wait.Create(form, {90, 110, 80, 20}, "Wait for next..."));
  Label label;
  ASSERT_TRUE(label.Create(form, {0, 140, 80, 15}, "X"));
  UpDown ud;
  ASSERT_TRUE(ud.Create(form, {180, 110, 48, 24}, true, -9, 7));
  OneShotTimer clock(20);
  int ticks = 0;
  clock.OnTimer.Set([&] { ++ticks; });
  form.ShowForm();
  ProcessMessages();

  CriticalSection dataLock;
  ProcWrapper wrap;
  // From here on each message to the box must take dataLock before it goes on to the next
  // procedure.
  ASSERT_TRUE(wrap.Install(box.Handle(), [&](const WndMsg& m, const ProcWrapper::Next& next) {
    Guard hold(dataLock);
    return next(m);
  }));
  // Tells the window thread that the feeder holds the lock. Without it, the message sent below
  // could take and free the lock first, and the two threads would never meet.
  HANDLE holding = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::atomic<bool> fed{false};
  std::thread feeder([&] {
    Guard hold(dataLock);
    SetEvent(holding);
    Sleep(50);  // the window thread is now blocked in the wrapper
    // Until this thread lets go of dataLock, the window thread cannot answer a message. A call
    // here that sent one and waited for the reply would deadlock; posted work and kept state are
    // fine.
    box.Canvas().SetPenColor(0x00FF00);
    TPoint pts[] = {{0, 50}, {199, 50}};
    box.Canvas().Polyline(pts, 2);
    bool checked = manual.Checked();
    (void)checked;
    wait.SetEnabled(false);
    manual.SetFocus();
    label.SetCaption("5 ms");
    ud.SetPosition(3);
    clock.SetEnabled(true);
    fed = true;
  });
  WaitForSingleObject(holding, INFINITE);
  // A message sent to a window of the same thread runs its procedure directly, so this returns
  // only after the feeder has released the lock. `fed` is set before that release and must already
  // be true.
  SendMessageA(box.Handle(), WM_NULL, 0, 0);  // waits for the lock in the wrapper
  EXPECT_TRUE(fed);
  feeder.join();
  // Pumping also lets the window thread apply what the feeder left for it, which is why the native
  // state is checked only afterwards.
  EXPECT_TRUE(PumpUntil([&] { return ticks == 1; }, 2000));
  EXPECT_FALSE(IsWindowEnabled(wait.Handle()));
  EXPECT_EQ(SendMessageA(ud.Handle(), UDM_GETPOS32, 0, 0), 3);
  EXPECT_EQ(label.Caption(), "5 ms");
  EXPECT_TRUE(manual.Focused());
  CloseHandle(holding);
}

TEST_F(FormTest, LaterControlsLieOverEarlierOnes) {
  SpinButton spin;
  ASSERT_TRUE(spin.Create(form, {120, 3, 23, 47}));
  BitButton find;
  ASSERT_TRUE(find.Create(form, {120, 3, 23, 23}, ""));
  // ChildWindowFromPoint gives the topmost child at the point, hidden ones included. The controls
  // overlap for y from 3 to 25, so (125, 10) finds the later button and (125, 40) only the spin
  // button.
  EXPECT_EQ(ChildWindowFromPoint(form.Handle(), POINT{125, 10}), find.Handle());
  EXPECT_EQ(ChildWindowFromPoint(form.Handle(), POINT{125, 40}), spin.Handle());
}

TEST_F(FormTest, EditTextSetByTheProgramRaisesChangeUnlessDetached) {
  Edit level;
  ASSERT_TRUE(level.Create(form, {448, 4, 78, 19}));
  int changes = 0;
  level.OnChange.Set([&] { ++changes; });
  level.SetText("0.5000000000");
  EXPECT_EQ(changes, 1);
  {
    DetachScope<Event<>> quiet(level.OnChange);
    level.SetText("-12.2500000000");
  }
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(level.Text(), "-12.2500000000");
}

TEST_F(FormTest, PaintBoxReportsButtonsModifiersAndDoubleClicks) {
  PaintBox box;
  ASSERT_TRUE(box.Create(form, {0, 0, 200, 100}));
  // One record per event: D for down, U for up, M for move, C for double click. Moves and double
  // clicks have no button, so Left is just a filler there.
  struct Seen {
    char what;
    MouseButton button;
    ShiftState shift;
    int x, y;
  };
  std::vector<Seen> seen;
  box.OnMouseDown.Set([&](MouseButton b, ShiftState s, int x, int y) { seen.push_back({'D', b, s, x, y}); });
  box.OnMouseUp.Set([&](MouseButton b, ShiftState s, int x, int y) { seen.push_back({'U', b, s, x, y}); });
  box.OnMouseMove.Set([&](ShiftState s, int x, int y) { seen.push_back({'M', MouseButton::Left, s, x, y}); });
  box.OnDblClick.Set([&] { seen.push_back({'C', MouseButton::Left, 0, 0, 0}); });

  struct Step {
    UINT msg;
    WPARAM mk;
    Seen expect;
  };
  // The key flags in WPARAM give the state after the event, so a button-up carries 0 and its
  // expected shift is 0 too. The middle release has no press before it and must be reported all
  // the same.
  const Step steps[] = {
      {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, {'D', MouseButton::Left, kLeftButton | kShift, 10, 20}},
      {WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, {'M', MouseButton::Left, kLeftButton | kCtrl, 10, 20}},
      {WM_LBUTTONUP, 0, {'U', MouseButton::Left, 0, 10, 20}},
      {WM_RBUTTONDOWN, MK_RBUTTON, {'D', MouseButton::Right, kRightButton, 10, 20}},
      {WM_RBUTTONUP, 0, {'U', MouseButton::Right, 0, 10, 20}},
      {WM_MBUTTONUP, 0, {'U', MouseButton::Middle, 0, 10, 20}},
  };
  for (const Step& st : steps) {
    seen.clear();
    SendMessageA(box.Handle(), st.msg, st.mk, MAKELPARAM(10, 20));
    // Must stop the test on failure, as seen[0] is read next.
    ASSERT_EQ(seen.size(), 1u) << st.msg;
    EXPECT_EQ(seen[0].what, st.expect.what) << st.msg;
    EXPECT_EQ(seen[0].button, st.expect.button) << st.msg;
    EXPECT_EQ(seen[0].shift, st.expect.shift) << st.msg;
    EXPECT_EQ(seen[0].x, 10);
    EXPECT_EQ(seen[0].y, 20);
  }
  EXPECT_EQ(GetCapture(), nullptr);  // released with the last button

  seen.clear();
  SendMessageA(box.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(3, 4));
  ASSERT_EQ(seen.size(), 2u);
  // The order is fixed: the press comes first, marked as a double click, and the double-click
  // event follows.
  EXPECT_EQ(seen[0].what, 'D');
  EXPECT_EQ(seen[0].shift, kLeftButton | kDoubleClick);
  EXPECT_EQ(seen[1].what, 'C');
  EXPECT_EQ(GetCapture(), box.Handle());  // held until the release
  SendMessageA(box.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(3, 4));
  EXPECT_EQ(GetCapture(), nullptr);

  // The other buttons' double clicks are presses with the mark, and no
  // double-click event.
  const struct { UINT msg; WPARAM mk; MouseButton button; ShiftState shift; } others[] = {
      {WM_RBUTTONDBLCLK, MK_RBUTTON, MouseButton::Right, kRightButton | kDoubleClick},
      {WM_MBUTTONDBLCLK, MK_MBUTTON, MouseButton::Middle, kMiddleButton | kDoubleClick},
  };
  for (const auto& o : others) {
    seen.clear();
    SendMessageA(box.Handle(), o.msg, o.mk, MAKELPARAM(3, 4));
    ASSERT_EQ(seen.size(), 1u) << o.msg;
    EXPECT_EQ(seen[0].what, 'D') << o.msg;
    EXPECT_EQ(seen[0].button, o.button) << o.msg;
    EXPECT_EQ(seen[0].shift, o.shift) << o.msg;
    // Releases the button that was just pressed, so that the next case starts with none held.
    SendMessageA(box.Handle(), o.msg == WM_RBUTTONDBLCLK ? WM_RBUTTONUP : WM_MBUTTONUP, 0, MAKELPARAM(3, 4));
  }
}

TEST_F(FormTest, PrivateMessagesReachTheFormsMessageEvent) {
  const UINT kRelease = WM_KX_WINDOW_FIRST;
  int released = 0;
  form.OnMessage.Set([&](UINT msg, WPARAM wp, LPARAM, LRESULT& r, bool& handled) {
    // Other messages leave `handled` and the result untouched, so the form goes on to treat them
    // itself.
    if (msg != kRelease) return;
    released += static_cast<int>(wp);
    r = 7;
    handled = true;
  });
  std::thread([&] { PostMessageA(form.Handle(), kRelease, 2, 0); }).join();
  // The posted message adds its WPARAM of 2 once it is pumped. The one sent next runs at once,
  // adds 1 for a total of 3, and returns the handler's result, 7.
  EXPECT_TRUE(PumpUntil([&] { return released == 2; }, 1000));
  EXPECT_EQ(SendMessageA(form.Handle(), kRelease, 1, 0), 7);
  EXPECT_EQ(released, 3);
}

TEST_F(FormTest, SystemKeysOfAChildReachTheFormOnce) {
  CheckBox box;
  ASSERT_TRUE(box.Create(form, {10, 10, 80, 20}, "Jaggies"));
  int keys = 0;
  form.OnKeyDown.Set([&](int vk, ShiftState) { keys += vk == 'S'; });
  // Bit 29 of LPARAM is the context code, set when Alt is down. A key that reached the form both
  // through the child and through its parent would be counted twice.
  SendMessageA(box.Handle(), WM_SYSKEYDOWN, 'S', 1 << 29);
  EXPECT_EQ(keys, 1);
}

TEST_F(FormTest, MemoEmptiesAndHandsTheCopyToTheClipboardWhole) {
  Memo memo;
  ASSERT_TRUE(memo.Create(form, {257, 14, 87, 17}, {true, true, false}));
  memo.Hide();
  memo.SetEnabled(false);
  // Written straight to the window, past the wrapper, so Clear() must empty the real control even
  // while it is hidden and disabled.
  SetWindowTextA(memo.Handle(), "left over");
  IMemo& m = memo;
  m.Clear();
  EXPECT_EQ(GetWindowTextLengthA(memo.Handle()), 0);
  m.CopyToClipboard("1\t0.5\r\n2\t-0.25\r\n");
  EXPECT_EQ(ClipboardText(form.Handle()), "1\t0.5\r\n2\t-0.25\r\n");
  EXPECT_EQ(GetWindowTextLengthA(memo.Handle()), 0);   // not staged in the memo
}

TEST_F(FormTest, TransparentLabelShowsTheImageUnderIt) {
  Image ruler;
  ASSERT_TRUE(ruler.Create(form, {3, 3, 60, 100}));
  Label over, plain;
  ASSERT_TRUE(over.Create(form, {4, 4, 20, 15}, ""));
  ASSERT_TRUE(plain.Create(form, {30, 4, 20, 15}, ""));
  over.SetTransparent(true);
  over.SetBackdrop(&ruler);
  plain.SetColor(0xFF0000);
  form.ShowForm();
  ruler.Canvas().SetBrushColor(0x00FF00);
  ruler.Canvas().FillRect(ruler.Canvas().ClipRect());  // invalidates the label too
  UpdateWindow(form.Handle());
  // UpdateWindow covers the form's own window; this paints the children's pending areas as well,
  // so that their pixels can be read right away.
  RedrawWindow(form.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  WindowDC overDc(over.Handle()), plainDc(plain.Handle());
  // Both captions are empty, so no letter can cover the pixel read: it is the image's green
  // through the transparent label, and the plain label's own colour in the other.
  EXPECT_EQ(GetPixel(overDc.dc(), 2, 2) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(GetPixel(plainDc.dc(), 2, 2) & 0xFFFFFF, 0xFF0000u);
}

// A fitted label follows its font, set from another thread too, and a caption
// wider than the text it was fitted to, always from its top left corner.
TEST_F(FormTest, FittedLabelTakesTheSizeOfItsWidestTextInItsFont) {
  Label label;
  ASSERT_TRUE(label.Create(form, {4, 4, 7, 15}, "X"));
  form.ShowForm();
  ProcessMessages();
  // Measures with the label's current font on its own DC. Fixed numbers would not do, as text
  // widths change with the face that is installed.
  auto room = [&](const std::string& text) {
    WindowDC dc(label.Handle());
    SelectScope sel(dc.dc(), label.FontHandle());
    SIZE s{0, 0};
    GetTextExtentPoint32A(dc.dc(), text.c_str(), static_cast<int>(text.size()), &s);
    return s;
  };
  auto expectSize = [&](const std::string& text) {
    const SIZE s = room(text);
    EXPECT_EQ(label.Left(), 4) << text;
    EXPECT_EQ(label.Top(), 4) << text;
    EXPECT_EQ(label.Width(), s.cx) << text;
    EXPECT_EQ(label.Height(), s.cy) << text;
  };
  label.FitTo(" Hor.=20000");
  expectSize(" Hor.=20000");
  const int32_t small = label.Width();
  EXPECT_TRUE(DoneWithoutWindowThread([&] { static_cast<ILabel&>(label).SetFont("Arial", 18, 0); }));
  ProcessMessages();
  expectSize(" Hor.=20000");
  EXPECT_GT(label.Width(), small);
  label.SetCaption(" Hor.=200000000");
  expectSize(" Hor.=200000000");
  // A shorter caption brings the label back to the fitted text's width: it neither keeps the
  // widest size reached nor shrinks below the fitted one.
  label.SetCaption(" Hor.=  20");
  expectSize(" Hor.=20000");
}
