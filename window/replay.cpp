// File replay and selection saving.
#include "window/main_form.h"

void TMain_Form::BindReplay() {}
