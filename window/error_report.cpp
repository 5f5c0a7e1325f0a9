// Errors that reach the user: the message of an error that ends a handler
// (a settings save that cannot write, for one) and the replay's and the
// selection writer's failures. A report made inside a handler is shown when
// the outermost handler returns (HandlerScope), so that no modal loop runs in
// the middle of a handler's work; like every modal loop, the box runs with
// the thread's data locks left.
#include <exception>
#include <utility>

#include "window/main_form.h"

void TMain_Form::ReportError(const std::string& text) {
  reportedErrors_.push_back(text);
  if (handlerDepth_ == 0) ShowReportedErrors();
}

void TMain_Form::ReportCurrentError() {
  try {
    throw;
  } catch (const std::exception& e) {
    ReportError(e.what());
  } catch (...) {
    // Not an error of this system's: nothing to say about it.
  }
}

void TMain_Form::ShowReportedErrors() {
  if (reportedErrors_.empty()) return;
  std::vector<std::string> texts;
  texts.swap(reportedErrors_);
  // A window on its way out says nothing more.
  if (FOsc.Stopped) return;
  for (const std::string& t : texts) ShowMessage(t.c_str());
}
