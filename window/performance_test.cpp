// The performance test.
#include "window/main_form.h"

void TMain_Form::BindPerformanceTest() {}
