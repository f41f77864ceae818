#pragma once
// The settings of the program's map exchange with web hosts: the maker's web
// host, the support address and the maintainers' keys. No host or key is
// built in: until they are set, submissions have no address and downloads
// that need a maintainer's signature are refused.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

struct ExchangeSettings {
  std::string webHost;                      // a bare host[:port]; empty until set
  std::string supportEmail;                 // where a map can be sent by hand; empty until set
  std::vector<std::string> maintainerKeys;  // Ed25519 public keys, 64 lower-case hex digits

  // A host name or IPv4 address with an optional port 1 to 65535: no scheme,
  // path, user or space.
  static bool isBareHost(std::string_view text);
  static bool isMaintainerKey(std::string_view text);

  // The gallery's submission address on the web host; nothing without a host.
  std::optional<std::string> submissionAddress() const;

  JSONValue toJSON() const;
  // Values that are mistyped or fail their check are left at their defaults.
  static ExchangeSettings fromJSON(const JSONValue& json);

  friend bool operator==(const ExchangeSettings&, const ExchangeSettings&) = default;
};

}  // namespace tavik
