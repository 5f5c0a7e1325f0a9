// Window-procedure wrappers and the modal hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/modal.h"
#include "platform/win32/app.h"
#include "platform/win32/buttons.h"
#include "platform/win32/dialogs.h"
#include "platform/win32/form.h"
#include "platform/win32/imagelist.h"
#include "platform/win32/lock.h"
#include "platform/win32/menu.h"
#include "platform/win32/modal.h"
#include "platform/win32/subclass.h"

using namespace kxw;

TEST(ProcWrapper, RunsAroundTheOriginalAndEndsWithTheWindow) {
  Form form;
  ASSERT_TRUE(form.Create({"wrap"}));
  CheckBox box;
  ASSERT_TRUE(box.Create(form, {10, 10, 80, 20}, "Box"));
  CriticalSection dataLock;
  std::vector<std::string> trace;
  bool lockedInClick = false;
  box.OnClick.Set([&] {
    trace.push_back("click");
    lockedInClick = dataLock.HeldByCaller();
  });

  ProcWrapper wrap;
  ASSERT_TRUE(wrap.Install(box.Handle(), [&](const WndMsg& m, const ProcWrapper::Next& next) {
    // The lock is held across next, so the click handler runs while this thread owns it, which
    // lockedInClick shows. BM_CLICK sends further messages to the same window, and they enter this
    // lambda again before the first call returns; only a re-entrant lock allows that.
    Guard hold(dataLock);
    if (m.msg == BM_CLICK) trace.push_back("before");
    LRESULT r = next(m);
    if (m.msg == BM_CLICK) trace.push_back("after");
    return r;
  }));
  EXPECT_NE(wrap.Original(), nullptr);
  ProcWrapper second;
  // A window takes one wrapper at a time: the second Install is refused and the first goes on
  // working.
  EXPECT_FALSE(second.Install(box.Handle(), [](const WndMsg& m, const ProcWrapper::Next& n) { return n(m); }));

  // BM_CLICK makes the button post itself a press and a release; the click
  // comes back to the parent inside the wrapped procedure.
  SendMessageA(box.Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(trace, (std::vector<std::string>{"before", "click", "after"}));
  EXPECT_TRUE(lockedInClick);
  EXPECT_TRUE(box.Checked());

  box.DestroyHandle();
  EXPECT_FALSE(wrap.Installed());  // removed at WM_NCDESTROY
  wrap.Remove();                   // harmless afterwards
}

TEST(ProcWrapper, RemovePutsTheOriginalBack) {
  HWND w = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // Read with the A call both before and after, since the A and W calls may report the same
  // procedure as different values.
  auto before = GetWindowLongPtrA(w, GWLP_WNDPROC);
  int seen = 0;
  {
    // There is no Remove call here: the wrapper's destructor at the end of this block puts the
    // procedure back, before the window itself is destroyed.
    ProcWrapper wrap;
    ASSERT_TRUE(wrap.Install(w, [&](const WndMsg& m, const ProcWrapper::Next& next) {
      ++seen;
      return next(m);
    }));
    SendMessageA(w, WM_NULL, 0, 0);
    EXPECT_EQ(seen, 1);
  }
  EXPECT_EQ(GetWindowLongPtrA(w, GWLP_WNDPROC), before);
  SendMessageA(w, WM_NULL, 0, 0);
  EXPECT_EQ(seen, 1);
  DestroyWindow(w);
}

TEST(ModalHook, AnswersMessageBoxesAndFileDialogsWithoutWaiting) {
  std::vector<ModalRequest> asked;
  ScopedModalHandler answer([&](ModalRequest& r) {
    // Copied before the file name is replaced, so asked[1] keeps the name the dialog started with,
    // while the change to r reaches save.fileName.
    asked.push_back(r);
    if (r.kind == ModalKind::SaveFile) {
      r.fileName = "C:\\chosen.txt";
      return IDOK;
    }
    // Message boxes get IDOK and the open dialog is cancelled, so both outcomes of Execute are
    // met.
    return r.kind == ModalKind::OpenFile ? IDCANCEL : IDOK;
  });
  EXPECT_EQ(ShowMessage(nullptr, "Error of memory dismissal."), IDOK);

  FileDialog save(FileDialog::Kind::Save);
  save.fileName = "Saved_Data";
  save.filter = "Textual files (*.txt)|*.txt";
  save.defaultExt = "txt";
  save.overwritePrompt = true;
  EXPECT_TRUE(save.Execute(nullptr));
  EXPECT_EQ(save.fileName, "C:\\chosen.txt");

  FileDialog open(FileDialog::Kind::Open);
  open.fileName = "keep";
  EXPECT_FALSE(open.Execute(nullptr));
  EXPECT_EQ(open.fileName, "keep");

  // Fatal on failure, since the indexing below needs three entries.
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].text, "Error of memory dismissal.");
  EXPECT_EQ(asked[0].caption, ApplicationTitle());
  EXPECT_EQ(asked[0].type, static_cast<UINT>(MB_OK));
  EXPECT_EQ(asked[1].fileName, "Saved_Data");
  EXPECT_TRUE(asked[1].options & OFN_OVERWRITEPROMPT);
  EXPECT_TRUE(asked[1].options & OFN_HIDEREADONLY);
  EXPECT_EQ(asked[2].kind, ModalKind::OpenFile);
}

TEST(ModalHook, PopupMenuRunsTheChosenItemAndFlipsACheckItem) {
  Form form;
  ASSERT_TRUE(form.Create({"menu"}));
  ImageList images;
  PopupMenu menu;
  menu.SetImages(&images);
  // The returned references are used after later Add calls, so adding an item must not move the
  // earlier ones.
  MenuItem& copy = menu.Add("Copy", kGlyphCopy);
  MenuItem& top = menu.Add("Stay on top");
  top.autoCheck = true;
  MenuItem& exit = menu.Add("Exit", kGlyphExit);
  exit.visible = false;
  int copies = 0;
  bool checkedInHandler = false;
  copy.OnClick.Set([&] { ++copies; });
  top.OnClick.Set([&] { checkedInHandler = top.checked; });

  // CommandId counts from 0 in the order of adding, so 1 is "Stay on top". The lambda holds choose
  // by reference, and the assignment further down changes the answer for the second popup.
  UINT choose = PopupMenu::CommandId(1);
  int shownItems = -1;
  POINT at{};
  ScopedModalHandler answer([&](ModalRequest& r) {
    EXPECT_EQ(r.kind, ModalKind::PopupMenu);
    shownItems = GetMenuItemCount(r.menu);
    at = r.at;
    return static_cast<int>(choose);
  });
  EXPECT_EQ(menu.Popup(form.Handle(), 20, 350), &top);
  // autoCheck flips the mark before OnClick runs: the handler has already seen it set.
  EXPECT_TRUE(top.checked);
  EXPECT_TRUE(checkedInHandler);
  EXPECT_EQ(shownItems, 2);  // the hidden item is left out
  EXPECT_EQ(at.y, 350);

  choose = PopupMenu::CommandId(0);
  copy.enabled = false;
  EXPECT_EQ(menu.Popup(form.Handle(), 0, 0), nullptr);  // disabled: no click
  EXPECT_EQ(copies, 0);
}

TEST(LowerWhileModal, DropsStayOnTopForTheScopeOnly) {
  Form form;
  ASSERT_TRUE(form.Create({"top"}));
  form.SetStayOnTop(true);
  EXPECT_TRUE(form.StayOnTop());
  {
    LowerWhileModal lower(form.Handle());
    EXPECT_FALSE(form.StayOnTop());
  }
  EXPECT_TRUE(form.StayOnTop());
  // The second scope starts from a window that is not on top; leaving it must bring back that
  // state, not raise the window regardless.
  form.SetStayOnTop(false);
  {
    LowerWhileModal lower(form.Handle());
    EXPECT_FALSE(form.StayOnTop());
  }
  EXPECT_FALSE(form.StayOnTop());
}

TEST(ModalHook, PortableQuestionsArriveThroughTheSameHandler) {
  // Portable code asks through its own hook and request type; this call passes such questions on
  // to the win32 handler set below.
  InstallPortableModalHook();
  std::vector<ModalRequest> asked;
  ScopedModalHandler answer([&](ModalRequest& r) {
    asked.push_back(r);
    r.fileName = "C:\\Saved_ini_Scope.ini";
    return IDOK;
  });
  EXPECT_EQ(ModalMessage("Error Alignment"), kModalOk);
  TModalRequest save;
  save.Kind = TModalKind::SaveFile;
  save.FileName = "Saved_ini_Scope";
  save.DefaultExt = "ini";
  EXPECT_EQ(::RunModal(save), kModalOk);
  EXPECT_EQ(save.FileName, "C:\\Saved_ini_Scope.ini");
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].kind, ModalKind::MessageBox);
  EXPECT_EQ(asked[0].caption, ApplicationTitle());
  EXPECT_EQ(asked[0].caption, "win32_layer_tests");
  EXPECT_EQ(asked[1].defaultExt, "ini");
  // The hook is global and outlives the test, so it is taken out for the tests that follow.
  SetModalHook(nullptr);
}
