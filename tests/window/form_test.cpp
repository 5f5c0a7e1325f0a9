// The built window against its form description: every control's bounds,
// caption and font as the live window has them, in the design layout.
#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "platform/win32/fonts.h"
#include "platform/win32/label.h"
#include "tests/window/scope_fixture.h"
#include "window/form_description.h"

namespace {

struct Disposer {
  void operator()(TMain_Form* f) const { f->DisposeUnused(); }
};
using FormPtr = std::unique_ptr<TMain_Form, Disposer>;

// A window straight from the form description, back at its design client
// size (its creation gives it the default outer size).
FormPtr DesignWindow() {
  FormPtr f(TMain_Form::Construct());
  if (f) {
    f->Form.SetClientSize(kFormSpec.clientWidth, kFormSpec.clientHeight);
    kxw::PumpFor(20);
  }
  return f;
}

// Bounds as the window system has them, in the parent's client coordinates.
RECT LiveBounds(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

bool OwnClass(HWND w) {
  char cls[64] = {};
  GetClassNameA(w, cls, sizeof cls);
  return std::strcmp(cls, "KxControl") == 0;
}

// The text the control shows: the window text of a system control, the
// object's caption for the ones we paint ourselves.
std::string LiveCaption(kxw::Control& c) {
  if (OwnClass(c.Handle())) return c.Caption();
  char text[256] = {};
  GetWindowTextA(c.Handle(), text, sizeof text);
  return text;
}

// The font the control draws with.
HFONT LiveFont(kxw::Control& c) {
  HFONT f = reinterpret_cast<HFONT>(SendMessageA(c.Handle(), WM_GETFONT, 0, 0));
  return f && !OwnClass(c.Handle()) ? f : c.FontHandle();
}

// The font the form description gives a control: its own, or its parent's.
FontSpec DesignFont(ControlId id) {
  for (ControlId at = id; at != kNoControl; at = ControlSpecOf(at).parent)
    if (ControlSpecOf(at).font.name) return ControlSpecOf(at).font;
  return kFormSpec.font;
}

SIZE TextSize(HFONT font, const std::string& text) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE s{0, 0};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &s);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return s;
}

}  // namespace

using FormDescription = ScopeTest;

TEST_F(FormDescription, TheWindowItself) {
  FormPtr f = DesignWindow();
  ASSERT_TRUE(f);
  const HWND w = f->Form.Handle();
  char caption[64] = {};
  GetWindowTextA(w, caption, sizeof caption);
  EXPECT_STREQ(caption, kFormSpec.caption);
  const LONG style = GetWindowLongA(w, GWL_STYLE);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_MINIMIZEBOX);
  RECT r;
  GetClientRect(w, &r);
  EXPECT_EQ(r.right, kFormSpec.clientWidth);
  EXPECT_EQ(r.bottom, kFormSpec.clientHeight);
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, kFormSpec.left);
  EXPECT_EQ(r.top, kFormSpec.top);
  MINMAXINFO mm{};
  SendMessageA(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
  EXPECT_EQ(mm.ptMinTrackSize.x, kFormSpec.minWidth);
  EXPECT_EQ(mm.ptMinTrackSize.y, kFormSpec.minHeight);
  EXPECT_EQ(mm.ptMaxTrackSize.x, kFormSpec.maxWidth);
  EXPECT_EQ(mm.ptMaxTrackSize.y, kFormSpec.maxHeight);
}

TEST_F(FormDescription, EveryControlHasItsBoundsCaptionAndFont) {
  FormPtr f = DesignWindow();
  ASSERT_TRUE(f);
  for (const ControlSpec& s : kControls) {
    kxw::Control& c = f->ControlOf(s.id);
    ASSERT_TRUE(c.Created()) << s.name;
    const HWND parent = s.parent == kNoControl ? f->Form.Handle() : f->ControlOf(s.parent).Handle();
    EXPECT_EQ(GetParent(c.Handle()), parent) << s.name;

    const RECT b = LiveBounds(c.Handle());
    EXPECT_EQ(b.left, s.left) << s.name;
    EXPECT_EQ(b.top, s.top) << s.name;
    EXPECT_EQ(b.right - b.left, s.width) << s.name;
    EXPECT_EQ(b.bottom - b.top, s.height) << s.name;
    EXPECT_EQ(c.Anchors(), s.anchors) << s.name;
    EXPECT_EQ(c.Visible(), s.visible) << s.name;
    EXPECT_EQ(IsWindowEnabled(c.Handle()) != FALSE, s.enabled) << s.name;
    EXPECT_EQ(c.Hint(), s.hint ? s.hint : "") << s.name;
    if (s.caption) EXPECT_EQ(LiveCaption(c), s.caption) << s.name;

    const FontSpec want = DesignFont(s.id);
    LOGFONTA lf{};
    ASSERT_NE(GetObjectA(LiveFont(c), sizeof lf, &lf), 0) << s.name;
    EXPECT_EQ(lf.lfHeight, want.height) << s.name;
    EXPECT_EQ(lf.lfWeight >= FW_BOLD, want.bold) << s.name;
    EXPECT_EQ(c.Font().name, want.name) << s.name;
    if (want.color != kDefaultColor) EXPECT_EQ(c.Font().color, want.color) << s.name;
    if (s.color != kDefaultColor) EXPECT_EQ(c.Color(), s.color) << s.name;
    // Faces this system lacks are drawn in a metric-compatible substitute.
    const std::string face = kxw::ActualFace(LiveFont(c));
    if (face != want.name) std::cout << "  " << s.name << ": \"" << want.name << "\" drawn as \"" << face << "\"\n";
  }
}

// The captions we paint or that the system paints in one line fit their
// controls in the fonts they are drawn with, so no character is cut.
TEST_F(FormDescription, CaptionsFitTheirControls) {
  FormPtr f = DesignWindow();
  ASSERT_TRUE(f);
  for (const ControlSpec& s : kControls) {
    if (!s.caption || !*s.caption || s.kind == ControlKind::Edit) continue;
    kxw::Control& c = f->ControlOf(s.id);
    RECT client;
    GetClientRect(c.Handle(), &client);
    HFONT font = s.kind == ControlKind::Label ? static_cast<kxw::Label&>(c).TextFont() : LiveFont(c);
    const SIZE t = TextSize(font, LiveCaption(c));
    // A check box's text starts right of its box.
    const int32_t room = client.right - (s.kind == ControlKind::CheckBox ? GetSystemMetrics(SM_CXMENUCHECK) + 4 : 0);
    EXPECT_LE(t.cx, room) << s.name << " \"" << s.caption << "\"";
  }
}
