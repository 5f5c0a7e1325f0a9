// Who made this library and how to reach them: shown by the window's contact
// box and written into every settings file. One place, so both say the same.
#pragma once

struct TProducerContact {
  const char* Text;         // lines separated by carriage returns
  const char* EmailLabel;
  const char* Email;
};

inline constexpr TProducerContact kProducerContact = {
    "Kalvitrex oscilloscope library\rQuestions and reports go to the Kalvitrex maintainers.",
    " E-mail: ",
    "maintainers@kalvitrex.invalid",
};
