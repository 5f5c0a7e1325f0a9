// The menu, hints and window options.
#include "window/main_form.h"

void TMain_Form::BindMenu() {}
