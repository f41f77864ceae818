#pragma once
// The Secret Service of the user's session (GNOME Keyring, KWallet) through
// libsecret: one generic item per account under this program's service name.
#include "TavikFoundation/Secrets/Keyring.h"

namespace tavik {

class SecretServiceKeyring final : public Keyring {
 public:
  // `service` names this program's items ("<app id>.keys"); `label` is what
  // the keyring's own tools show for a new item.
  SecretServiceKeyring(std::string service, std::string label);

  std::optional<std::string> get(const std::string& account) const override;
  void set(const std::string& text, const std::string& account) override;
  void remove(const std::string& account) noexcept override;

  // Whether a Secret Service answers on the session bus now.
  static bool answers();

 private:
  std::string service_;
  std::string label_;
};

}  // namespace tavik
