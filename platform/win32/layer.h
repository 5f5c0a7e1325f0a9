// The Win32 layer in one include, and how its pieces fit together.
//
// Headers (each lists its own contents):
//   win.h        <windows.h> without the macros that clash with our names
//   messages.h   private messages (WM_APP range)
//   app.h        module handle, class registration, screen size, title
//   lock.h       CriticalSection, Guard
//   thread.h     WorkerThread
//   timer.h      OneShotTimer (ITimer)
//   pump.h       ProcessMessages, WaitHandlingSent, RunMessageLoop
//   subclass.h   ProcWrapper: a callback in front of a window's procedure
//   modal.h      RunModal and its replaceable handler, LowerWhileModal
//   dialogs.h    FileDialog
//   gdi.h        owned GDI objects, DC scopes
//   fonts.h      FontDesc, CreateFontFor with face substitutes
//   raster.h     our line drawer: solid thin polylines into 32-bit pixels
//   canvas.h     GdiCanvas (ICanvas), DibCanvas (the trace area's)
//   dib.h        DibSurface: a DIB section kept with its memory DC
//   events.h     Event<...>, DetachScope
//   control.h    Control: the base of every window
//   form.h       Form
//   panel.h      Panel
//   paintbox.h   PaintBox (IPaintBox), Image (IImage)
//   label.h      Label (ILabel)
//   buttons.h    BitButton (IButton), SpinButton, CheckBox (ICheckBox)
//   updown.h     UpDown (IUpDown)
//   edit.h       Edit (IEdit), Memo (IMemo), clipboard text
//   menu.h       PopupMenu, MenuItem
//   imagelist.h  ImageList: the 39 glyphs
//
// Building a window. Controls are members of the window object and must not
// move (their windows point back at them). Create the form, then each
// control with its parent and design bounds; set properties and events
// afterwards, on the window's thread:
//
//   kxw::Form form;                      form.Create({"   Oscilloscope", 275, 580, 806, 333});
//   form.SetSizeLimits(360, 160, 4095, 3071);
//   kxw::Panel panel1;                   panel1.Create(form, {2, 3, 802, 307});
//   panel1.SetAnchors(kxw::kAnchorsAll); panel1.SetBevel(kxw::Bevel::Lowered);
//   kxw::PaintBox box;                   box.Create(panel1, {10, 3, 788, 246});
//   box.OnPaint.Set([&] { /* draw through box.Canvas() */ });
//   kxw::BitButton connect;              connect.Create(form, {702, 313, 87, 20}, "Disconnect");
//   connect.OnClick.Set([&] { ... });
//   form.ShowForm();
//
// Handlers are std::function slots: Set binds, Detach/Attach switch off and
// on without rebinding (DetachScope for a scope).
//
// Threads. Controls, forms and timers belong to the thread that created
// them, which must keep handling messages. Other threads may read the cached
// state (bounds, visible, enabled, checked, position), draw through the
// canvases, arm timers, and set visible/enabled/caption/focus/position: such
// setters post WM_KX_CONTROL_SYNC and never wait for the window's thread.
//
// Locking the controls. To run every message of a control inside a lock,
// put a ProcWrapper in front of its procedure:
//
//   kxw::ProcWrapper wrap;   // lives as long as the window
//   wrap.Install(box.Handle(), [&](const kxw::WndMsg& m, const kxw::ProcWrapper::Next& next) {
//     kxw::Guard hold(dataLock);
//     return next(m);
//   });
//
// It removes itself when the window ends (WM_NCDESTROY).
//
// Modal. Message boxes, file dialogs and the popup menu all go through
// RunModal; tests install a ScopedModalHandler that answers at once. The
// portable hook of platform/modal.h is routed there by
// InstallPortableModalHook().
#pragma once

#include "platform/win32/app.h"
#include "platform/win32/buttons.h"
#include "platform/win32/canvas.h"
#include "platform/win32/control.h"
#include "platform/win32/dialogs.h"
#include "platform/win32/edit.h"
#include "platform/win32/events.h"
#include "platform/win32/fonts.h"
#include "platform/win32/form.h"
#include "platform/win32/gdi.h"
#include "platform/win32/imagelist.h"
#include "platform/win32/label.h"
#include "platform/win32/lock.h"
#include "platform/win32/menu.h"
#include "platform/win32/messages.h"
#include "platform/win32/modal.h"
#include "platform/win32/paintbox.h"
#include "platform/win32/panel.h"
#include "platform/win32/pump.h"
#include "platform/win32/subclass.h"
#include "platform/win32/thread.h"
#include "platform/win32/timer.h"
#include "platform/win32/updown.h"
#include "platform/win32/win.h"
