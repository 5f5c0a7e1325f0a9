/*
 * Turns mouse events over the trace area into a readout, a zoom rectangle or a sample selection,
 * and the selection into text. OscMouse compares the buttons of an event with the flags kept from
 * earlier ones, which picks press, drag or release. A selection is held both as sample serials and
 * as pixels in SelRect; the column records translate between them. Zoom frames and highlights are
 * drawn by XOR or inversion, so drawing one again at the same place removes it.
 */
#include "engine/osc_mouse.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "engine/osc_grid.h"
#include "engine/osc_math.h"
#include "engine/osc_redraw.h"
#include "engine/osc_ring.h"
#include "engine/osc_scales.h"
#include "engine/osc_sweep.h"
#include "engine/osc_text.h"

namespace {

constexpr TColor kZoomPen = 0xA0A0A0;
constexpr int32_t kLastColumnX = kTraceMargin + kMaxColumns - 1;

void SetReadout(TOscilloscope& R, const char* text) {
  std::strncpy(R.ReadoutText, text, kReadoutLen - 1);
  R.ReadoutText[kReadoutLen - 1] = '\0';
  OscReadoutRefresh(R);
}

// Beam b, or the next one that is shown (beam 0 always is).
uint8_t ShownBeam(const TOscilloscope& R, uint8_t b) {
  // The tests run in this order so that one call can pass over two beams: 1 turns into 2 when the
  // second beam is hidden, then into 0 when the third is hidden too.
  if (b >= 3) b = 0;
  if (b == 1 && !R.ShowSecondBeam) b = 2;
  if (b == 2 && !R.ShowThirdBeam) b = 0;
  return b;
}

// Serial of the sample shown at pixel x; a column outside the records
// matches no serial.
bool SerialAt(const TOscilloscope& R, int32_t x, int32_t& serial) {
  if (x < kTraceMargin || x > kLastColumnX) return false;
  serial = R.ColSerial[x - kTraceMargin];
  return true;
}

bool ColumnHolds(const TOscilloscope& R, int32_t x, int32_t serial) {
  int32_t s;
  return SerialAt(R, x, s) && s == serial;
}

void Invert(TOscilloscope& R, const TRect& r) {
  CanvasLock hold(R.PlotCanvas);
  R.PlotCanvas->InvertRect(r);
}

// Needs x inside the column records, which OscMouse ensures by its last two clamps. When the
// readout's beam has been hidden, the next shown one takes over along with its colour.
void ShowReadoutValue(TOscilloscope& R, int32_t x) {
  const uint8_t b = ShownBeam(R, R.ReadoutBeam);
  if (b != R.ReadoutBeam) {
    R.ReadoutBeam = b;
    R.PEditVol->SetFontColor(R.BeamColor[b]);
  }
  const double v = R.ColValue[b][x - kTraceMargin];
  if (R.ShowOscHexVal) {
    SetReadout(R, OscHexStr(v).c_str());
  } else {
    char text[kReadoutLen];
    OscReadoutDecimal(text, sizeof text, v);
    SetReadout(R, text);
  }
}

// --- Zoom drag --------------------------------------------------------------

void ZoomPress(TOscilloscope& R, int32_t xz, int32_t yz) {
  SetReadout(R, " ZOOM");
  R.POscPaintBox->SetCursor(TCursor::SizeNWSE);
  // Saved before the first OscDrawZoomRect, which changes all three and leaves them changed;
  // ZoomRelease puts them back.
  R.SavedPenColor = R.PlotCanvas->PenColor();
  R.SavedPenStyle = R.PlotCanvas->PenStyle();
  R.SavedRop2 = R.PlotCanvas->Rop2();
  R.ZoomRect = TRect{xz, yz, xz, yz};
  OscDrawZoomRect(R);
}

void ZoomDrag(TOscilloscope& R, int32_t xz, int32_t yz) {
  // Drawing the old corners a second time erases them, so this must come before ZoomRect changes.
  OscDrawZoomRect(R);
  R.ZoomRect.Right = xz;
  R.ZoomRect.Bottom = yz;
  const TRect& z = R.ZoomRect;
  const bool rising = (xz < z.Left && yz > z.Top) || (xz > z.Left && yz < z.Top);
  R.POscPaintBox->SetCursor(rising ? TCursor::SizeNESW : TCursor::SizeNWSE);
  OscDrawZoomRect(R);
}

void ZoomRelease(TOscilloscope& R) {
  R.POscPaintBox->SetCursor(TCursor::Cross);
  OscDrawZoomRect(R);
  R.PlotCanvas->SetPenColor(R.SavedPenColor);
  R.PlotCanvas->SetPenStyle(R.SavedPenStyle);
  R.PlotCanvas->SetRop2(R.SavedRop2);
  TRect& z = R.ZoomRect;
  // A drag up or to the left leaves the corners reversed; OscZoomRect gets them ordered.
  if (z.Left > z.Right) std::swap(z.Left, z.Right);
  if (z.Top > z.Bottom) std::swap(z.Top, z.Bottom);
  OscZoomRect(R);
  R.ZoomRect = TRect{0, 0, 0, 0};
}

// --- Selection drag ---------------------------------------------------------

void SelectPress(TOscilloscope& R, int32_t x) {
  Invert(R, R.SelRect);   // the previous highlight goes
  R.SelRect.Left = R.SelRect.Right = x;
  R.SelStart = R.SelEnd = R.SelAnchor = R.ColSerial[x - kTraceMargin];
  R.SelLastX = x;
}

void SelectDrag(TOscilloscope& R, int32_t x) {
  // Only the strip between two positions changes; moving back inverts it back.
  const int32_t lo = R.SelLastX < x ? R.SelLastX : x;
  const int32_t hi = R.SelLastX < x ? x : R.SelLastX;
  Invert(R, TRect{lo, 1, hi, R.ScreenHeight - 2});
  R.SelRect.Right = x;
  R.SelLastX = x;
}

void SelectRelease(TOscilloscope& R, int32_t x) {
  const int32_t s = R.ColSerial[x - kTraceMargin];
  R.SelEnd = s;
  TRect& r = R.SelRect;
  if (s == R.SelAnchor) {   // released on the press sample: no selection
    // Takes the remaining highlight away; SelStart and SelEnd are now equal, which
    // OscCopyToClipboard reads as nothing selected.
    Invert(R, r);
    r.Left = r.Right = kTraceMargin;
    return;
  }
  if (r.Left > r.Right) {   // dragged to the left: the start is the left end
    R.SelStart = s;
    R.SelEnd = R.SelAnchor;
    std::swap(r.Left, r.Right);
  }
  // Removes the highlight of the drag before the edges move; the final one is drawn after
  // widening.
  Invert(R, r);
  // Widen over every column of the two end samples.
  while (ColumnHolds(R, r.Left, R.SelStart)) --r.Left;
  // The loop stops one column too far, on another sample or outside the records, hence the step
  // back.
  ++r.Left;
  while (ColumnHolds(R, r.Right, R.SelEnd)) ++r.Right;
  --r.Right;
  Invert(R, r);
}

}  // namespace

size_t OscReadoutDecimal(char* out, size_t cap, double v) {
  if (cap < 2) return OscFixedText(out, cap, v, 8);
  // The text goes in one place to the right, leaving room for the blank; a negative value is moved
  // back over it, n + 1 bytes with the terminator.
  const size_t n = OscFixedText(out + 1, cap - 1, v, 8);
  if (out[1] == '-') {
    std::memmove(out, out + 1, n + 1);
    return n;
  }
  out[0] = ' ';
  return n + 1;
}

std::string OscHexStr(double V) {
  // NaN is no number either: it reads as an overflow.
  if (!(V > -2147483648.5 && V < 4294967295.5)) return "Hex. overflow";
  double w = V;
  // Negative values map to 2^32 + V in two steps: -1 becomes 4294967294 here and gains 1 below,
  // giving $FFFFFFFF. A negative value above -0.5 counts as 0.
  if (V < 0) w = V > -0.5 ? 0 : V + 4294967295.0;
  if (w >= 4294967294.5) return "$FFFFFFFF";
  uint32_t n = w < 2147483647.5 ? static_cast<uint32_t>(OscRound64(w))
                                : static_cast<uint32_t>(OscRound64(w - 2147483647.0) + 2147483647);
  if (V <= -0.5) n += 1u;   // with the step above: 2^32 added to a negative value
  static const char kDigits[] = "0123456789ABCDEF";
  char text[10];
  text[0] = '$';
  for (int i = 8; i >= 1; --i, n >>= 4) text[i] = kDigits[n & 15u];
  text[9] = '\0';
  return text;
}

void OscDrawZoomRect(TOscilloscope& R) {
  ICanvas* c = R.PlotCanvas;
  CanvasLock hold(c);
  c->SetPenColor(kZoomPen);
  c->SetPenStyle(kPenDot);
  c->SetRop2(kRopXorPen);
  const TRect& z = R.ZoomRect;
  const TPoint pts[5] = {{z.Left, z.Top}, {z.Right, z.Top}, {z.Right, z.Bottom}, {z.Left, z.Bottom}, {z.Left, z.Top}};
  c->Polyline(pts, 5);
}

void OscMouse(TOscilloscope& R, int32_t X, int32_t Y, TShiftState Shift) {
  const int32_t W = R.POscPaintBox->Width();
  const int32_t H = R.POscPaintBox->Height();
  const double pps = R.PixPerSample;

  int32_t xz = X >= W ? W - 1 : X;
  if (xz < kTraceMargin) xz = kTraceMargin;
  int32_t yz = Y > H - 1 ? H - 1 : Y;
  if (yz < 0) yz = 0;

  int32_t x = X;
  bool valid = true;
  if (X >= W) {
    SetReadout(R, "");
    valid = false;
    x = W - 1;
  }
  if (x < kTraceMargin) {
    SetReadout(R, "");
    valid = false;
    x = kTraceMargin;
  }
  if (R.SweepX + kTraceMargin < x) {   // beyond the newest sample
    SetReadout(R, "NO DATA");
    valid = false;
    x = OscSweepColumn(R.SweepX) + kTraceMargin;
  }
  // Counts samples from the sweep column back to the middle of the one at x: sweep at pixel 100, 2
  // pixels per sample and x 91 give (100 - 92) / 2 = 4.
  const int64_t back = OscRound64(((R.SweepCol + kTraceMargin) - (x + 0.5 * pps)) / pps);
  if (back >= R.ShownCount) {          // further back than the ring reached
    SetReadout(R, "NO DATA");
    valid = false;
    x = OscClampI32(int64_t{R.SweepCol} + kTraceMargin - OscRound(R.ShownCount * pps));
  }
  // Rounding at the ends may put x a column outside the records.
  if (x < kTraceMargin) x = kTraceMargin;
  if (x > kLastColumnX) x = kLastColumnX;

  // The readout comes before the next test, so it keeps following the mouse while dragging is not
  // allowed.
  if (valid) ShowReadoutValue(R, x);

  // Returning here keeps both button flags as they are, so a release missed meanwhile is handled
  // at the next event that gets through with the button up.
  if (!R.MouseEnabled || R.Host->SlotActive()) return;

  // An exact match: a modifier key or a second button makes this false, which ends a running drag
  // as a release would.
  const bool right = Shift == ssRight;
  if (!R.MouseRightDown && right) ZoomPress(R, xz, yz);
  else if (R.MouseRightDown && right) ZoomDrag(R, xz, yz);
  else if (R.MouseRightDown) ZoomRelease(R);
  R.MouseRightDown = right;

  const bool left = Shift == ssLeft;
  if (!R.MouseLeftDown && left) SelectPress(R, x);
  else if (R.MouseLeftDown && left) SelectDrag(R, x);
  else if (R.MouseLeftDown) SelectRelease(R, x);
  R.MouseLeftDown = left;
}

void OscNextReadoutBeam(TOscilloscope& R) {
  const uint8_t b = ShownBeam(R, static_cast<uint8_t>(R.ReadoutBeam + 1));
  if (b == R.ReadoutBeam) return;
  R.ReadoutBeam = b;
  R.PEditVol->SetFontColor(R.BeamColor[b]);
  SetReadout(R, "");
  if (R.PChkHex && R.PChkHex->Visible())
    R.PChkHex->SetFocus();
  else if (R.PCheckBoxDig && R.PCheckBoxDig->Visible())
    R.PCheckBoxDig->SetFocus();
}

void OscFindSignal(TOscilloscope& R) {
  if (OscBufCount(R) < 1) {
    // No samples are accepted while the message is up.
    const bool active = R.Host->SlotActive();
    R.Host->SetSlotActive(false);
    R.Host->ShowMessage("Signal not exist.\rBuffer is empty.");
    R.Host->SetSlotActive(active);
    return;
  }
  uint8_t b = R.ActiveLn;
  if (R.ActiveLn == 3) b = static_cast<uint8_t>(R.FindSignalBeam + 1);   // 254 + 1: beam 0 first
  b = ShownBeam(R, b);
  R.FindSignalBeam = b;

  // No sample plotted in this sweep yet: the newest one.
  int32_t p = OscBufFind(R, R.LastSerial);
  if (p < 1) p = OscBufCount(R);
  const double v0 = OscBufGet(R, p);
  // GetValue1 and GetValue2 belong to the sample fetched last, so this has to follow OscBufGet.
  const double v = b == 0 ? v0 : b == 1 ? R.GetValue1 : R.GetValue2;

  const int32_t cell = R.GridCellPixelsSize;
  if (cell < 1) return;
  const double cells = v * R.PixPerUnit[b] / cell;
  if (!OscFitsInt64(cells)) return;   // no row can show it: the picture stays
  // Moves by whole cells from mid-screen: 90 pixels of signal over cells of 40 is 2.25, so the
  // zero line goes 80 below the middle and the sample ends 10 above it.
  const double d = OscGridRow(R.ScreenHeight / 2, cells, cell) - R.ZeroY[b];
  if (std::fabs(d) < 0.5) return;
  if (R.ActiveLn == 3) {
    for (double& zero : R.ZeroY) zero += d;
  } else {
    R.ZeroY[b] += d;
  }
  OscRedraw(R, kRedrawScale);
}

void OscCopyToClipboard(TOscilloscope& R) {
  if (R.SelStart == R.SelEnd || !R.PMemoClipBrd) return;
  IMemo* memo = R.PMemoClipBrd;
  // The memo is emptied first, so it stays empty when a mark has left the ring or there are too
  // many samples.
  memo->Clear();
  int32_t i = OscBufFind(R, R.SelStart), j = OscBufFind(R, R.SelEnd);
  if (i == 0 || j == 0 || i == j) return;
  if (j < i) std::swap(i, j);   // oldest first whichever mark is set where
  if (j - i + 1 > kClipboardMaxSamples) {
    R.Host->ShowMessage("Amount of samples is to big (more than 2048).\rCopying to clipboard is cancelled.");
    return;
  }
  std::string text;
  for (int32_t p = i; p <= j; ++p) {
    text += OscSelectionLine(R, p, TSelectionForm::Clipboard);
    text += "\r\n";
  }
  memo->CopyToClipboard(text);
}

std::string OscSelectionLine(TOscilloscope& R, int32_t p, TSelectionForm form) {
  // Braced initialisers run left to right, so OscBufGet has fetched sample p before GetValue1 and
  // GetValue2 are read.
  const double v[3] = {OscBufGet(R, p), R.GetValue1, R.GetValue2};
  const int fields = R.ShowThirdBeam ? 3 : R.ShowSecondBeam ? 2 : 1;
  std::string line;
  for (int b = 0; b < fields; ++b) {
    if (b > 0) line += '\t';
    std::string t;
    if (R.ShowOscHexVal) {
      t = OscHexStr(v[b]);
    } else {
      char buf[400];   // the widest double in fixed point with 10 decimals fits
      t.assign(buf, OscFixedText(buf, sizeof buf, v[b], 10));
    }
    // The blank and "$" sort below "+", the minus sign and the digits above it, so a number keeps
    // its sign.
    size_t lead = 0;
    if (form == TSelectionForm::File)
      while (lead < t.size() && static_cast<unsigned char>(t[lead]) < '+') ++lead;
    line.append(t, lead, std::string::npos);
  }
  return line;
}
