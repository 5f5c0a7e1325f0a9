// The trigger controls' handlers.
#include "window/main_form.h"

void TMain_Form::BindTriggerControls() {}
