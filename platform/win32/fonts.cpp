/*
 * Builds a GDI font from a description, then asks GDI which face it really picked, because
 * creating a font succeeds even when the named face is not installed. A mismatch leads to one try
 * from the substitute table. After that, a proportional result where fixed pitch was asked for
 * leads to the list of monospaced faces. The checks select the font into a screen DC briefly.
 */
#include "platform/win32/fonts.h"

#include <cstring>

namespace kxw {
namespace {

// Metric-compatible faces (fonts-liberation) for the classic names.
struct Substitute {
  const char* from;
  const char* to;
};
constexpr Substitute kSubstitutes[] = {
    {"MS Sans Serif", "Liberation Sans"},  {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},      {"Tahoma", "Liberation Sans"},
    {"System", "Liberation Sans"},         {"Times New Roman", "Liberation Serif"},
    {"Courier", "Liberation Mono"},        {"Courier New", "Liberation Mono"},
    {"Lucida Console", "Liberation Mono"},
};
constexpr const char* kMonospaced[] = {"Courier New", "Liberation Mono", "Courier"};

OwnedFont Make(const FontDesc& d, const char* face) {
  LOGFONTA lf{};
  lf.lfHeight = d.height;
  lf.lfWeight = (d.style & kFontBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (d.style & kFontItalic) ? TRUE : FALSE;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = d.fixedPitch ? (FIXED_PITCH | FF_MODERN) : DEFAULT_PITCH;
  lstrcpynA(lf.lfFaceName, face, LF_FACESIZE);
  return OwnedFont(CreateFontIndirectA(&lf));
}

bool FaceIs(HFONT f, const char* face) { return lstrcmpiA(ActualFace(f).c_str(), face) == 0; }

// TMPF_FIXED_PITCH set means variable pitch (the bit's name is historic).
bool IsProportional(HFONT f) {
  HDC dc = GetDC(nullptr);
  TEXTMETRICA tm{};
  {
    SelectScope sel(dc, f);
    GetTextMetricsA(dc, &tm);
  }
  ReleaseDC(nullptr, dc);
  return (tm.tmPitchAndFamily & TMPF_FIXED_PITCH) != 0;
}

}  // namespace

int32_t HeightFromPoints(int32_t points) {
  HDC dc = GetDC(nullptr);
  // Without a screen DC, 96 dpi is assumed. At 96 dpi, 8 points give 8 * 96 / 72 = 10.67, which
  // MulDiv rounds to 11, so the result is -11.
  int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
  if (dc) ReleaseDC(nullptr, dc);
  return -MulDiv(points, dpi, 72);
}

std::string ActualFace(HFONT font) {
  char face[LF_FACESIZE] = {};
  HDC dc = GetDC(nullptr);
  {
    SelectScope sel(dc, font);
    GetTextFaceA(dc, LF_FACESIZE, face);
  }
  ReleaseDC(nullptr, dc);
  return face;
}

OwnedFont CreateFontFor(const FontDesc& d) {
  const char* face = d.name.empty() ? "MS Sans Serif" : d.name.c_str();
  OwnedFont f = Make(d, face);
  if (f && !FaceIs(f.Get(), face)) {
    for (const Substitute& s : kSubstitutes) {
      if (lstrcmpiA(s.from, face) != 0) continue;
      OwnedFont alt = Make(d, s.to);
      // The first font stays unless GDI really chose the substitute; the move deletes the font it
      // replaces.
      if (alt && FaceIs(alt.Get(), s.to)) f = std::move(alt);
      break;
    }
  }
  // This runs after the substitution, so fixed pitch outranks the requested face.
  if (d.fixedPitch && f && IsProportional(f.Get())) {
    for (const char* mono : kMonospaced) {
      OwnedFont alt = Make(d, mono);
      if (alt && !IsProportional(alt.Get())) return alt;
    }
  }
  // An empty face name lets GDI choose by the other attributes.
  if (!f) f = Make(d, "");
  return f;
}

}  // namespace kxw
