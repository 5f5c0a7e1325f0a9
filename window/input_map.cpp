// The keyboard and mouse map of the window.
#include "window/main_form.h"

void TMain_Form::BindInputMap() {}
