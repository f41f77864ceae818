#pragma once
// A value that tells its observers when it changes. Storing a value equal
// to the one held tells no one; `publish` tells them every time.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tavik {

// Keeps an observer registered while it lives.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::shared_ptr<void> token) : token_(std::move(token)) {}
  void cancel() { token_.reset(); }

 private:
  std::shared_ptr<void> token_;
};

template <class T>
class Observable {
 public:
  using Observer = std::function<void(const T&)>;

  Observable() = default;
  explicit Observable(T value) : value_(std::move(value)) {}
  Observable(const Observable&) = delete;
  Observable& operator=(const Observable&) = delete;

  const T& get() const { return value_; }
  const T& operator*() const { return value_; }
  const T* operator->() const { return &value_; }

  // Stores the value; tells the observers only when it differs from the
  // held one. Returns whether it did.
  bool set(T value) {
    if (value == value_) return false;
    publish(std::move(value));
    return true;
  }

  // Stores the value and tells every observer, equal or not.
  void publish(T value) {
    value_ = std::move(value);
    notify();
  }

  // Tells every observer of a change made in place through `edit`.
  template <class Edit>
  void mutate(Edit&& edit) {
    edit(value_);
    notify();
  }

  [[nodiscard]] Subscription observe(Observer observer) {
    auto shared = std::make_shared<Observer>(std::move(observer));
    std::erase_if(observers_, [](const auto& weak) { return weak.expired(); });
    observers_.push_back(shared);
    return Subscription(shared);
  }

 private:
  void notify() {
    auto observers = observers_;  // an observer may subscribe or leave meanwhile
    for (const auto& weak : observers)
      if (auto observer = weak.lock()) (*observer)(value_);
  }

  T value_{};
  std::vector<std::weak_ptr<Observer>> observers_;
};

}  // namespace tavik
