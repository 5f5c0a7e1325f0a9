// Event slots for the controls' callbacks.
//
// Contents:
//   Event<Args...>   one handler; Detach/Attach switch it off and on cheaply
//   DetachScope      detaches an event for a scope
#pragma once

#include <functional>
#include <utility>

namespace kxw {

// One handler. Detaching keeps the handler, so attaching it again costs a
// flag store; the window detaches handlers around its relayouts. A handler
// may replace itself (or be replaced) while it runs.
template <class... A>
class Event {
 public:
  using Fn = std::function<void(A...)>;

  void Set(Fn fn) { fn_ = std::move(fn); attached_ = true; }
  void Clear() { fn_ = nullptr; }
  void Detach() { attached_ = false; }
  void Attach() { attached_ = true; }
  bool Attached() const { return attached_ && fn_ != nullptr; }
  explicit operator bool() const { return Attached(); }

  // Calls the handler when one is attached; returns whether it was called.
  bool operator()(A... a) const {
    if (!Attached()) return false;
    Fn copy = fn_;  // survives a replacement from inside the handler
    copy(std::forward<A>(a)...);
    return true;
  }

 private:
  Fn fn_;
  bool attached_ = true;
};

template <class E>
class DetachScope {
 public:
  explicit DetachScope(E& e) : e_(e), was_(e.Attached()) { e_.Detach(); }
  ~DetachScope() { if (was_) e_.Attach(); }
  DetachScope(const DetachScope&) = delete;
  DetachScope& operator=(const DetachScope&) = delete;

 private:
  E& e_;
  bool was_;
};

}  // namespace kxw
