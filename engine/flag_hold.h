// FlagHold: a flag set for the extent of a scope.
#pragma once

// Sets a flag (bool, or std::atomic<bool> for one read on other threads) for
// the extent of a scope and puts back the value it had, on every way out, so
// that a nested holder (reached through message processing) never clears it
// early.
template <typename Flag>
class FlagHold {
 public:
  explicit FlagHold(Flag& f) : f_(f), old_(f) { f_ = true; }
  ~FlagHold() { f_ = old_; }
  FlagHold(const FlagHold&) = delete;
  FlagHold& operator=(const FlagHold&) = delete;

 private:
  Flag& f_;
  bool old_;
};
