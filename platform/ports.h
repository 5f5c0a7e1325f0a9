// Narrow interfaces through which the portable code (engine, storage) reaches
// the window system. The Win32 layer implements them on real controls; the
// tests implement them with fakes.
//
// Contents:
//   TPoint, TRect, TSize, TColor   plain geometry and colour values
//   ICanvas                        a drawing surface with GDI semantics
//   IPaintBox, IImage              sized drawing areas (trace area, ruler)
//   IUpDown, IButton, ICheckBox    the few control states the engine touches
//   IEdit, ILabel, IMemo           readout edit, scale label, clipboard copy
//   ITimer                         a one-shot timer that may be armed from any thread
//   IOscHost                       what the engine needs of its window and slot
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// ---------------------------------------------------------------------------
// Values
// ---------------------------------------------------------------------------

struct TPoint {
  int32_t X;
  int32_t Y;
};

struct TRect {
  int32_t Left;
  int32_t Top;
  int32_t Right;
  int32_t Bottom;
};

struct TSize {
  int32_t cx;
  int32_t cy;
};

// 0x00BBGGRR, as GDI's COLORREF.
using TColor = uint32_t;

// Raster operations the engine uses (values of GDI's R2_ codes).
enum : int32_t { kRopCopyPen = 13, kRopXorPen = 7 };

// Pen styles (values of GDI's PS_ codes).
enum : uint8_t { kPenSolid = 0, kPenDot = 2 };

// Font style bits as stored in the settings: bit 0 bold, bit 1 italic.
enum : uint8_t { kFontBold = 1, kFontItalic = 2 };

// Cursor shapes of the trace area.
enum class TCursor { Cross, SizeNWSE, SizeNESW };

// ---------------------------------------------------------------------------
// Drawing surface
// ---------------------------------------------------------------------------

// GDI semantics: pen width 0 draws one pixel; a polyline leaves out its last
// pixel and draws nothing with fewer than 2 points; raster modes apply to pen
// drawing. Lock/Unlock are re-entrant for the owning thread.
class ICanvas {
 public:
  virtual ~ICanvas() = default;

  virtual void Lock() = 0;
  virtual void Unlock() = 0;

  virtual TColor PenColor() const = 0;
  virtual void SetPenColor(TColor c) = 0;
  virtual int32_t PenWidth() const = 0;
  virtual void SetPenWidth(int32_t w) = 0;
  virtual uint8_t PenStyle() const = 0;
  virtual void SetPenStyle(uint8_t style) = 0;
  virtual void SetBrushColor(TColor c) = 0;
  virtual int32_t Rop2() const = 0;
  virtual void SetRop2(int32_t rop) = 0;

  // Font for TextOut/TextExtent; fixedPitch asks the font system for a
  // font whose digits and blanks share one width.
  virtual void SetFont(const char* name, int32_t sizePt, uint8_t style,
                       bool fixedPitch) = 0;
  virtual void SetFontColor(TColor c) = 0;

  virtual void FillRect(const TRect& r) = 0;
  virtual void InvertRect(const TRect& r) = 0;
  virtual void MoveTo(int32_t x, int32_t y) = 0;
  virtual void LineTo(int32_t x, int32_t y) = 0;
  virtual TPoint PenPos() const = 0;
  virtual void Polyline(const TPoint* pts, int32_t count) = 0;
  virtual TRect ClipRect() const = 0;
  virtual TSize TextExtent(const char* text) = 0;
  virtual void TextOut(int32_t x, int32_t y, const char* text) = 0;
};

// RAII hold of a canvas lock; every path out of the scope unlocks.
class CanvasLock {
 public:
  explicit CanvasLock(ICanvas* c) : c_(c) { if (c_) c_->Lock(); }
  ~CanvasLock() { if (c_) c_->Unlock(); }
  CanvasLock(const CanvasLock&) = delete;
  CanvasLock& operator=(const CanvasLock&) = delete;

 private:
  ICanvas* c_;
};

// ---------------------------------------------------------------------------
// Controls
// ---------------------------------------------------------------------------

// The trace area.
class IPaintBox {
 public:
  virtual ~IPaintBox() = default;
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
  virtual void SetCursor(TCursor c) = 0;
};

// The value ruler image.
class IImage {
 public:
  virtual ~IImage() = default;
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
  virtual void SetHeight(int32_t h) = 0;
};

class IUpDown {
 public:
  virtual ~IUpDown() = default;
  virtual int32_t Position() const = 0;
  virtual void SetPosition(int32_t p) = 0;
  virtual int32_t Min() const = 0;
  virtual int32_t Max() const = 0;
};

class IButton {
 public:
  virtual ~IButton() = default;
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool on) = 0;
};

// State reads must not wait for the window's thread: the feeding thread reads
// them while it holds the scope's data lock.
class ICheckBox {
 public:
  virtual ~ICheckBox() = default;
  virtual bool Checked() const = 0;
  virtual bool Enabled() const = 0;
  virtual bool Visible() const = 0;
  // Gives the keyboard focus only when the control can take it.
  virtual void SetFocus() = 0;
};

class IEdit {
 public:
  virtual ~IEdit() = default;
  virtual void SetFontColor(TColor c) = 0;
};

class ILabel {
 public:
  virtual ~ILabel() = default;
  virtual void SetFont(const char* name, int32_t sizePt, uint8_t style) = 0;
  virtual void SetColor(TColor c) = 0;
  virtual void SetCaption(const char* text) = 0;
  virtual void Invalidate() = 0;
};

// The hidden memo of the clipboard copy. The copy's text is built whole and
// goes to the clipboard in one piece rather than through the memo line by
// line: each change of a multi-line edit's text lays all of it out again.
class IMemo {
 public:
  virtual ~IMemo() = default;
  // Empties the memo; one that is empty already is left alone.
  virtual void Clear() = 0;
  // Puts `text` on the clipboard as plain 8-bit text.
  virtual void CopyToClipboard(const std::string& text) = 0;
};

// A one-shot timer. The enabled flag lives here so that arming an already
// armed timer (once per sample on the feeding thread) costs one atomic load
// and no call; only a change reaches the implementation.
class ITimer {
 public:
  virtual ~ITimer() = default;

  // Every access to the flag is sequentially consistent, so that an
  // implementation can pair it with its own flags in a wake-up handshake.
  bool Enabled() const { return enabled_.load(std::memory_order_seq_cst); }
  void SetEnabled(bool on) {
    if (enabled_.load(std::memory_order_seq_cst) == on) return;
    if (enabled_.exchange(on, std::memory_order_seq_cst) != on) {
      if (on) Arm(); else Disarm();
    }
  }
  virtual void SetInterval(uint32_t ms) = 0;
  virtual uint32_t Interval() const = 0;

 protected:
  // Called on the thread that changed the flag.
  virtual void Arm() = 0;
  virtual void Disarm() = 0;
  // For the implementation's tick: a one-shot timer disarms itself when it fires.
  void ClearEnabledFlag() { enabled_.store(false, std::memory_order_seq_cst); }

 private:
  std::atomic<bool> enabled_{false};
};

// ---------------------------------------------------------------------------
// Host: what the engine needs of its window and slot
// ---------------------------------------------------------------------------

class IOscHost {
 public:
  virtual ~IOscHost() = default;
  // The scope's data lock (re-entrant).
  virtual void LockData() = 0;
  virtual void UnlockData() = 0;
  // The slot accepts samples.
  virtual bool SlotActive() const = 0;
  virtual void SetSlotActive(bool on) = 0;
  // Handles pending window messages once.
  virtual void ProcessMessages() = 0;
  // Pseudo-random integer 0..n-1.
  virtual int32_t Random(int32_t n) = 0;
  // Message box with the application's title; a stay-on-top window is
  // lowered for its duration and raised again afterwards.
  virtual void ShowMessage(const char* text) = 0;
};

// RAII hold of a host's data lock.
class DataLock {
 public:
  explicit DataLock(IOscHost* h) : h_(h) { if (h_) h_->LockData(); }
  ~DataLock() { if (h_) h_->UnlockData(); }
  DataLock(const DataLock&) = delete;
  DataLock& operator=(const DataLock&) = delete;

 private:
  IOscHost* h_;
};
