#include "platform/win32/dialogs.h"

#include <commdlg.h>

#include "platform/win32/modal.h"

namespace kxw {

bool FileDialog::Execute(HWND owner) {
  ModalRequest r;
  r.kind = kind_ == Kind::Open ? ModalKind::OpenFile : ModalKind::SaveFile;
  r.owner = owner;
  r.fileName = fileName;
  r.filter = filter;
  r.defaultExt = defaultExt;
  r.initialDir = initialDir;
  r.title = title;
  r.options = OFN_PATHMUSTEXIST | (hideReadOnly ? OFN_HIDEREADONLY : 0) |
              (fileMustExist ? OFN_FILEMUSTEXIST : 0) | (overwritePrompt ? OFN_OVERWRITEPROMPT : 0);
  if (RunModal(r) != IDOK) return false;
  fileName = r.fileName;
  return true;
}

}  // namespace kxw
