// The line decoder of the replay file: up to three decimal numbers per line,
// the values of beams 0, 1 and 2.
//
//   TLnDecoder   takes the line's bytes piece by piece as they are read
//   LnDecode     one whole line
//
// Fields are separated, and may be preceded, by runs of bytes below 33; a
// field is the run of bytes from 33 up that follows, and must be a number
// as ParseSettingReal reads it. The first field that is no number ends the
// line's parse: nothing after it is looked at.
//
// Memory does not grow with the line: a separator run costs nothing, and of
// a field only its first kLnMaxField bytes are kept. A longer field is no
// number (a decimal text of that length would be nothing a double holds
// exactly anyway), so it ends the parse like any other text that is no
// number, and the fields before it still count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "storage/rtfile.h"

constexpr size_t kLnMaxField = 1024;

// Result codes: 0 three numbers; 1 no first number (an empty line
// included); 2 no second number; 3 no third number.
class TLnDecoder : public IRTLineSink {
 public:
  void Take(const uint8_t* data, size_t count) override;
  // The result code, and the three values: those not read are 0.0.
  uint8_t Finish(double values[3]);

 private:
  void EndField();

  double values_[3] = {0.0, 0.0, 0.0};
  int numbers_ = 0;        // fields read as numbers so far
  bool done_ = false;      // three numbers, or a field that is none
  bool inField_ = false;
  size_t length_ = 0;      // bytes of the current field, counted past the kept ones
  char field_[kLnMaxField];
};

uint8_t LnDecode(const std::string& line, double values[3]);
