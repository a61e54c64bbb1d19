// The result of one of our own operations that can fail for a reason the
// caller must show or act on: the value, or why there is none.
//
//   j6::Result<Pid> startChild(...);          // a value or a reason (a text)
//   j6::Result<Tree, FormatError> read(...);  // a value or a failure value
//   j6::Result<void> writeRequest(...);       // nothing, or a reason
//
//   if (!started) { report(started.error()); return; }
//   use(*started);
//
// An operation returns `return j6::fail("why");` for the failure and the value
// itself (or `{}` for Result<void>) for success. Operations of the system's
// own interfaces keep the 1/0, record-number and status-code results they
// are given; `bool` stays for a plain yes or no, `std::optional` for a value
// that may be missing with nothing to tell.
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace j6 {

template <class E>
struct Failed {
    E error;
};

// The failure of a Result: `return j6::fail("no such file");`.
template <class E>
Failed<std::decay_t<E>> fail(E&& error) {
    return {std::forward<E>(error)};
}
inline Failed<std::string> fail(const char* error) {
    return {std::string(error)};
}

template <class T, class E = std::string>
class [[nodiscard]] Result {
  public:
    Result(T value) : held_(std::in_place_index<0>, std::move(value)) {}
    template <class F>
    Result(Failed<F> failed) : held_(std::in_place_index<1>, E(std::move(failed.error))) {}

    bool ok() const { return held_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The value; only when ok().
    T& operator*() { return std::get<0>(held_); }
    const T& operator*() const { return std::get<0>(held_); }
    T* operator->() { return &std::get<0>(held_); }
    const T* operator->() const { return &std::get<0>(held_); }

    // Why it failed; only when !ok().
    const E& error() const { return std::get<1>(held_); }

  private:
    std::variant<T, E> held_;
};

template <class E>
class [[nodiscard]] Result<void, E> {
  public:
    Result() = default;
    template <class F>
    Result(Failed<F> failed) : error_(E(std::move(failed.error))) {}

    bool ok() const { return !error_; }
    explicit operator bool() const { return ok(); }
    const E& error() const { return *error_; }

  private:
    std::optional<E> error_;
};

} // namespace j6
