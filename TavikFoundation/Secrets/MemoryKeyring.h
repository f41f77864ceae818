#pragma once
// A keyring in memory, for tests: it can play a keyring that is missing.
#include <map>

#include "TavikFoundation/Secrets/Keyring.h"

namespace tavik {

class MemoryKeyring final : public Keyring {
 public:
  std::optional<std::string> get(const std::string& account) const override {
    if (unavailable) return std::nullopt;
    auto found = items.find(account);
    return found == items.end() ? std::nullopt : std::optional(found->second);
  }
  void set(const std::string& text, const std::string& account) override {
    if (unavailable) throw Failure(true, "no Secret Service answers");
    if (refuses) throw Failure(false, "the item is locked");
    items[account] = text;
  }
  void remove(const std::string& account) noexcept override { items.erase(account); }

  std::map<std::string, std::string> items;
  bool unavailable = false;
  bool refuses = false;
};

}  // namespace tavik
