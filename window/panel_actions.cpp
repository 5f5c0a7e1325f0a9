// The control panel's actions.
#include "window/main_form.h"

void TMain_Form::BindPanelActions() {}
