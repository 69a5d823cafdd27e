#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

// What a suspended routine waits for; set by the awaitables below, read by the scheduler.
enum class WaitKind {
  None,
  NextFrame,
  GameSeconds,
  RealSeconds,
  EndOfFrame,
  FixedStep,
  Until,
  Routine
};

struct WaitRequest {
  WaitKind kind = WaitKind::None;
  double seconds = 0;
  std::function<bool()> until;
  uint64_t routine = 0;
};

class Routine;
class Object;

namespace detail {
// A lambda (or other function object) whose call operator is this coroutine. Its captures
// live in the lambda, not in the coroutine frame, so the lambda must outlive the routine.
template <class Self, class... A>
constexpr bool IsRoutineClosure() {
  using S = std::remove_cvref_t<Self>;
  if constexpr (!std::is_class_v<S> || std::is_base_of_v<Object, S>) {
    return false;
  } else if constexpr (requires(S & s, A & ... a) { s(a...); }) {
    return std::is_same_v<std::invoke_result_t<S&, A&...>, Routine>;
  } else {
    return false;
  }
}
}  // namespace detail

// A timed routine: a C++20 coroutine started on a component with StartRoutine. It runs at
// once up to its first wait, then the world resumes it when the wait is over.
//
//   Routine Blink() {
//     while (true) { Toggle(); co_await WaitSeconds{0.5}; }
//   }
class Routine {
 public:
  struct promise_type {
    WaitRequest wait;
    std::exception_ptr error;
    bool madeByClosure = false;
    std::shared_ptr<void> keepAlive;  // the lambda a closure routine runs in

    promise_type() = default;
    // The compiler hands a coroutine's own arguments here; for a lambda the first is the
    // lambda itself.
    // (g++ 12 deduces a forwarding reference here wrongly: take const references.)
    template <class Self, class... A>
    explicit promise_type(const Self&, const A&...)
        : madeByClosure(detail::IsRoutineClosure<Self, std::remove_cvref_t<A>...>()) {}

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(_handle); }
  // Made by calling a lambda that does not travel with it: its captures may be gone by the
  // first resume. StartRoutine(lambda, args...) keeps the lambda in the routine instead.
  bool Dangles() const {
    return _handle && _handle.promise().madeByClosure && !_handle.promise().keepAlive;
  }
  // Keeps `owner` (the lambda this routine runs in) alive until the routine's frame goes.
  void KeepAlive(std::shared_ptr<void> owner) {
    if (_handle) _handle.promise().keepAlive = std::move(owner);
  }
  // Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(_handle, {}); }

 private:
  explicit Routine(Handle h) : _handle(h) {}
  void Reset() {
    if (_handle) _handle.destroy();
    _handle = {};
  }
  Handle _handle;
};

// A started routine. It is only a name: ask the component or scheduler whether it runs.
// Awaiting it waits until that routine has finished or was stopped.
struct RoutineHandle {
  uint64_t id = 0;
  bool Valid() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
struct WaitAwaiter {
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(request); }
  void await_resume() const noexcept {}
};
inline WaitAwaiter Await(WaitKind kind, double seconds = 0, std::function<bool()> until = {},
                         uint64_t routine = 0) {
  WaitAwaiter a;
  a.request.kind = kind;
  a.request.seconds = seconds;
  a.request.until = std::move(until);
  a.request.routine = routine;
  return a;
}
}  // namespace detail

// Wait for the next frame.
struct NextFrame {
  detail::WaitAwaiter operator co_await() const { return detail::Await(WaitKind::NextFrame); }
};
// Wait N seconds of game time (held while the time scale is 0).
struct WaitSeconds {
  double seconds;
  detail::WaitAwaiter operator co_await() const {
    return detail::Await(WaitKind::GameSeconds, seconds);
  }
};
// Wait N seconds of real time (runs on while the time scale is 0).
struct WaitRealSeconds {
  double seconds;
  detail::WaitAwaiter operator co_await() const {
    return detail::Await(WaitKind::RealSeconds, seconds);
  }
};
// Wait until the end of this frame, after every update.
struct EndOfFrame {
  detail::WaitAwaiter operator co_await() const { return detail::Await(WaitKind::EndOfFrame); }
};
// Wait for the next fixed step (none come while the time scale is 0).
struct NextFixedStep {
  detail::WaitAwaiter operator co_await() const { return detail::Await(WaitKind::FixedStep); }
};
// Wait until a condition holds; checked once a frame, from the next frame on.
struct WaitUntil {
  std::function<bool()> condition;
  detail::WaitAwaiter operator co_await() const {
    return detail::Await(WaitKind::Until, 0, condition);
  }
};
// Wait while a condition holds.
struct WaitWhile {
  std::function<bool()> condition;
  detail::WaitAwaiter operator co_await() const {
    auto c = condition;
    return detail::Await(WaitKind::Until, 0, [c] { return !c(); });
  }
};

inline detail::WaitAwaiter operator co_await(RoutineHandle other) {
  return detail::Await(WaitKind::Routine, 0, {}, other.id);
}

}  // namespace engine
