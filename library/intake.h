// Pacing shared by the sample paths and the input worker.
//
//   RendezvousStep(form, k)   the null message when requested or every 4096th step
//   MessagePacing(form)       handles pending messages every EventsProcDivider calls
#pragma once

#include <cstdint>

class TMain_Form;

void RendezvousStep(TMain_Form& form, int32_t k);
void MessagePacing(TMain_Form& form);
