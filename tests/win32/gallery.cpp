// A form with one control of each kind, for looking at the layer's drawing
// inside a Wine virtual desktop on Xvfb, then capturing the screen:
//   wine explorer /desktop=shot,1280x1024 win32_gallery.exe [seconds] &
//   sleep 4; xwd -root -silent | convert xwd:- shot.png
// It closes itself after the given seconds (default 5).
#include <cstdlib>

#include "platform/win32/layer.h"

using namespace kxw;

// Builds the controls as locals nested form, panel1, panel2, then runs the message loop until a
// timer posts the quit message. The paint and timer handlers capture these locals by reference, so
// they must all stay alive until the loop returns.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR cmd, int) {
  int seconds = cmd && *cmd ? atoi(cmd) : 5;
  FontDesc panelFont{"MS Sans Serif", -11, 0, 0, false};

  Form form;
  FormParams fp{"   Oscilloscope", 40, 40, 806, 333};
  fp.minimizeBox = false;
  form.Create(fp);
  form.SetFont({"System", -12, kFontBold, 0, false});
  form.SetSizeLimits(360, 160, 4095, 3071);
  // Buttons further down are given this object's address, so it is declared before them and
  // destroyed after them.
  ImageList images;

  Panel panel1;
  panel1.Create(form, {2, 3, 802, 307});
  panel1.SetBevel(Bevel::Lowered);
  panel1.SetAnchors(kAnchorsAll);
  panel1.SetDoubleBuffered(true);
  Image ruler;
  ruler.Create(panel1, {3, 3, 60, 246});
  PaintBox box;
  box.Create(panel1, {63, 3, 735, 246});
  box.SetAnchors(kAnchorsAll);
  box.SetCursor(TCursor::Cross);
  Label labelHG;
  labelHG.Create(panel1, {4, 4, 40, 15}, "X");
  labelHG.SetFont({"Arial", -12, 0, 33023, false});
  labelHG.SetTransparent(true);
  labelHG.SetBackdrop(&ruler);

  auto paintTrace = [&] {
    GdiCanvas& c = box.Canvas();
    // Holds the canvas for the whole picture, so background, grid and trace form one drawing step.
    CanvasLock hold(&c);
    c.SetBrushColor(0);
    c.FillRect(c.ClipRect());
    c.SetPenColor(0x404040);
    c.SetPenWidth(0);
    // Lines stand 40 pixels apart. At 735 x 246 this gives 19 vertical ones, x = 0 to 720, and 7
    // horizontal ones, y = 3 to 243.
    for (int x = 0; x < box.Width(); x += 40) { c.MoveTo(x, 0); c.LineTo(x, box.Height()); }
    for (int y = 3; y < box.Height(); y += 40) { c.MoveTo(0, y); c.LineTo(box.Width(), y); }
    c.SetPenColor(0x00FF00);
    TPoint pts[64];
    // Four points at y = 63, then four at y = 183, around the middle at 123: a square wave that
    // repeats every 96 pixels. The last point, x = 756, lies past the right edge and is clipped.
    for (int i = 0; i < 64; ++i) pts[i] = {i * 12, 123 + ((i % 8) < 4 ? -60 : 60)};
    c.Polyline(pts, 64);
  };
  box.OnPaint.Set(paintTrace);
  {
    GdiCanvas& c = ruler.Canvas();
    c.SetBrushColor(0);
    c.FillRect(c.ClipRect());
    c.SetFont("Courier", 8, 0, true);
    c.SetFontColor(0xFFFFFF);
    // Labels run from 3 at y = 3 down to -2 at y = 203. The ruler and the trace area start at the
    // same height, so 0 falls at y = 123, on the trace's centre line.
    for (int y = 3, v = 3; y < 240; y += 40, --v) c.TextOut(20, y, std::to_string(v).c_str());
  }

  Panel panel2;
  panel2.Create(panel1, {3, 252, 796, 52});
  panel2.SetAnchors(kAnchorLeft | kAnchorRight | kAnchorBottom);
  panel2.SetFont(panelFont);
  UpDown vscale, hscale;
  vscale.Create(panel2, {2, 2, 24, 48}, false, -23, 23);
  hscale.Create(panel2, {26, 2, 48, 24}, true, -9, 7);
  BitButton zero;
  zero.Create(panel2, {26, 26, 48, 24}, "0");
  zero.SetFont({"System", -12, kFontBold, 0x0000FF, false});
  SpinButton grid, vert;
  grid.Create(panel2, {74, 3, 23, 47});
  vert.Create(panel2, {97, 3, 23, 47});
  BitButton find;
  find.Create(panel2, {120, 3, 23, 23}, "");
  find.SetGlyph(&images, kGlyphFindSignal);
  Label value;
  value.Create(panel2, {207, 6, 38, 13}, "VALUE:");
  value.SetFontColor(0x808080);
  Edit readout;
  readout.Create(panel2, {246, 4, 112, 18}, {true, false, true});
  readout.SetColor(0);
  readout.SetFont({"MS Sans Serif", -12, 0, 0x00FF00, true});
  readout.SetText("-0.1234567");
  CheckBox hex, jaggies;
  hex.Create(panel2, {246, 27, 45, 18}, "Hex.");
  jaggies.Create(panel2, {302, 27, 64, 18}, "Jaggies");
  jaggies.SetChecked(true);
  BitButton trg;
  trg.Create(panel2, {381, 4, 65, 20}, "Trigger");
  trg.SetGlyph(&images, kGlyphTriggerRise);
  Edit level;
  level.Create(panel2, {448, 4, 78, 19});
  level.SetFont({"MS Sans Serif", -12, 0, 0x008000, false});
  level.SetText("0");
  BitButton wait;
  wait.Create(panel2, {448, 26, 78, 20}, "Wait for next...");
  wait.SetEnabled(false);

  BitButton menu, connect;
  menu.Create(form, {2, 313, 57, 20}, "Menu");
  menu.SetAnchors(kAnchorLeft | kAnchorBottom);
  menu.SetGlyph(&images, kGlyphMenu);
  menu.SetEnabled(false);
  connect.Create(form, {702, 313, 87, 20}, "Disconnect");
  connect.SetAnchors(kAnchorRight | kAnchorBottom);
  connect.SetFont({"MS Sans Serif", -11, kFontBold, 0, false});

  // A strip with all 39 glyphs along the bottom of the trace area.
  PaintBox strip;
  // Each glyph gets an 18-pixel cell with a margin of 1, so 39 of them take 702 pixels and fit the
  // 735 of the trace area. Created after the trace area, the strip lies over it.
  strip.Create(panel1, {63, 220, 39 * 18, 18});
  strip.OnPaint.Set([&] {
    CanvasLock hold(&strip.Canvas());
    // The glyphs are drawn with plain GDI calls on the canvas's DC, so the lock above has to last
    // until the loop is done.
    HDC dc = strip.Canvas().Handle();
    RECT all{0, 0, strip.Width(), strip.Height()};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    for (int i = 0; i < images.Count(); ++i) images.Draw(dc, i, i * 18 + 1, 1);
  });

  OneShotTimer quit(static_cast<uint32_t>(seconds) * 1000);
  // Ends RunMessageLoop, whose result becomes the exit code.
  quit.OnTimer.Set([] { PostQuitMessage(0); });
  quit.SetEnabled(true);
  form.ShowForm();
  return RunMessageLoop();
}
