#pragma once
// The desktop's store of secrets: items found by service and account.
#include <optional>
#include <stdexcept>
#include <string>

namespace tavik {

class Keyring {
 public:
  // A write the keyring refused. `unavailable` tells that no keyring can be
  // used at all (no Secret Service answers), which callers may work around.
  struct Failure : std::runtime_error {
    Failure(bool unavailable, const std::string& reason)
        : std::runtime_error("The keyring refused: " + reason), unavailable(unavailable) {}
    bool unavailable;
  };

  virtual ~Keyring() = default;
  // The stored text, or nothing (also when the keyring can't be asked).
  virtual std::optional<std::string> get(const std::string& account) const = 0;
  // Stores the text; throws Failure.
  virtual void set(const std::string& text, const std::string& account) = 0;
  // Deletes the item; never throws.
  virtual void remove(const std::string& account) noexcept = 0;
};

}  // namespace tavik
