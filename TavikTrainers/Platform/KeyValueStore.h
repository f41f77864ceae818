#pragma once
// The small settings store the trainer links remember devices in (the game's
// user defaults), and an in-memory one.
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tavik {

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  // A text under the key; nothing when there is none or it holds a list.
  virtual std::optional<std::string> string(const std::string& key) const = 0;
  // A list of texts under the key; nothing when there is none or it holds a text.
  virtual std::optional<std::vector<std::string>> stringList(const std::string& key) const = 0;
  virtual void set(const std::string& key, const std::string& value) = 0;
  virtual void set(const std::string& key, const std::vector<std::string>& values) = 0;
  virtual void remove(const std::string& key) = 0;
};

class MemoryKeyValueStore : public KeyValueStore {
 public:
  std::optional<std::string> string(const std::string& key) const override { return get<std::string>(key); }
  std::optional<std::vector<std::string>> stringList(const std::string& key) const override {
    return get<std::vector<std::string>>(key);
  }
  void set(const std::string& key, const std::string& value) override { values_[key] = value; }
  void set(const std::string& key, const std::vector<std::string>& values) override { values_[key] = values; }
  void remove(const std::string& key) override { values_.erase(key); }

 private:
  template <class T>
  std::optional<T> get(const std::string& key) const {
    auto found = values_.find(key);
    if (found == values_.end() || !std::holds_alternative<T>(found->second)) return std::nullopt;
    return std::get<T>(found->second);
  }
  std::map<std::string, std::variant<std::string, std::vector<std::string>>> values_;
};

}  // namespace tavik
