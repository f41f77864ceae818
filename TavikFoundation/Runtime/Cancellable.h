#pragma once
// The handle of a piece of work that may still be cancelled: a delayed call,
// a background job. Copies share one flag; an empty handle cancels nothing.
#include <atomic>
#include <memory>

namespace tavik {

class Cancellable {
 public:
  Cancellable() = default;
  static Cancellable make() { return Cancellable(std::make_shared<std::atomic<bool>>(false)); }

  void cancel() const {
    if (flag_) flag_->store(true);
  }
  bool isCancelled() const { return flag_ && flag_->load(); }
  explicit operator bool() const { return flag_ != nullptr; }

 private:
  explicit Cancellable(std::shared_ptr<std::atomic<bool>> flag) : flag_(std::move(flag)) {}
  std::shared_ptr<std::atomic<bool>> flag_;
};

}  // namespace tavik
