// Temporary empty panel handlers so the keyboard and mouse map links before
// the control panel's own handlers arrive. Delete this file with them.
#include "window/main_form.h"

void TMain_Form::UpDownVScaleClick() {}
void TMain_Form::BtnGridSizeUpClick() {}
void TMain_Form::BtnGridSizeDnClick() {}
void TMain_Form::BtnFindSignalClick() {}
void TMain_Form::BtnZeroMoveClick() {}
void TMain_Form::BtnActiveLnClick() {}
void TMain_Form::BtnUpMoveClick() {}
void TMain_Form::BtnDownMoveClick() {}
void TMain_Form::BtnUpMoveProc() {}
void TMain_Form::BtnDownMoveProc() {}
void TMain_Form::BtnLeftMoveProc() {}
void TMain_Form::BtnRightMoveProc() {}
