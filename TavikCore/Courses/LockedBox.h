#pragma once
// A value shared between threads together with the one lock that guards it.
// Every read and write goes through `withLock`; the body must stay short and
// must not touch the same box again (the lock is not re-entrant).
#include <mutex>
#include <utility>

namespace tavik {

template <class T>
class LockedBox {
 public:
  explicit LockedBox(T value) : value_(std::move(value)) {}
  LockedBox(const LockedBox&) = delete;
  LockedBox& operator=(const LockedBox&) = delete;

  template <class Body>
  decltype(auto) withLock(Body&& body) {
    std::lock_guard guard(lock_);
    return std::forward<Body>(body)(value_);
  }

 private:
  T value_;
  std::mutex lock_;
};

}  // namespace tavik
