// Open and save dialogs.
//
// Contents:
//   FileDialog   the options of one open or save dialog; runs it through
//                the modal hook
#pragma once

#include "platform/win32/win.h"

#include <string>

namespace kxw {

class FileDialog {
 public:
  enum class Kind { Open, Save };
  explicit FileDialog(Kind k) : kind_(k) {}

  std::string fileName;     // proposal, and the choice after OK
  std::string filter;       // "Description (*.x)|*.x|..."
  std::string defaultExt;   // without the point
  std::string initialDir;
  std::string title;
  bool hideReadOnly = true;
  bool fileMustExist = false;
  bool overwritePrompt = false;

  // True after OK; `fileName` then holds the choice. Cancel keeps it.
  bool Execute(HWND owner);
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

}  // namespace kxw
