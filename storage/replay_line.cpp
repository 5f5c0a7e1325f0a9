/*
 * A byte-driven state machine cuts the line into fields, so a number split between two Take calls
 * still parses whole; Finish closes a field that runs to the end of the line.
 */
#include "storage/replay_line.h"

#include <string_view>

#include "storage/setting_values.h"

void TLnDecoder::Take(const uint8_t* data, size_t count) {
  for (size_t i = 0; i < count && !done_; ++i) {
    const uint8_t c = data[i];
    if (c < 33) {
      if (inField_) EndField();
      continue;
    }
    if (!inField_) {
      inField_ = true;
      length_ = 0;
    }
    // length_ counts on past the buffer, which lets EndField tell 1025 bytes from 1024.
    if (length_ < kLnMaxField) field_[length_] = static_cast<char>(c);
    ++length_;
  }
}

void TLnDecoder::EndField() {
  inField_ = false;
  double v = 0.0;
  if (length_ > kLnMaxField || !ParseSettingReal(std::string_view(field_, length_), v)) {
    done_ = true;
    return;
  }
  values_[numbers_++] = v;
  done_ = numbers_ == 3;
}

uint8_t TLnDecoder::Finish(double values[3]) {
  if (inField_ && !done_) EndField();
  for (int b = 0; b < 3; ++b) values[b] = values_[b];
  // "1 2" leaves numbers_ at 2 and gives 3.
  return numbers_ == 3 ? 0 : static_cast<uint8_t>(numbers_ + 1);
}

uint8_t LnDecode(const std::string& line, double values[3]) {
  TLnDecoder d;
  d.Take(reinterpret_cast<const uint8_t*>(line.data()), line.size());
  return d.Finish(values);
}
