#pragma once
// The maintainer-signed record of where a new node starts: DHT routers to
// bootstrap from and nodes of the network to ask for peers.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikNet/Identity/Identity.h"

namespace tavik {

struct NetworkStart {
  std::int64_t version = 0;
  double issued = 0;
  std::vector<std::string> routers;
  std::vector<std::string> nodes;
  std::string signature;   // hex
  std::string maintainer;  // hex public key

  static constexpr std::size_t maxEntries = 32;
  // A fixed label of the signed text, the same for every signer and verifier.
  static constexpr std::string_view label = "tavik-network-start|";

  bool isValid(const std::vector<std::string>& trusting) const;
  static bool isHostPort(std::string_view text);
  Bytes signedBytes() const;
  static NetworkStart signedBy(std::int64_t version, std::vector<std::string> routers,
                               std::vector<std::string> nodes, const Identity& by, double issued);

  JSONValue json() const;
  static NetworkStart read(const JSONValue& json);

  friend bool operator==(const NetworkStart&, const NetworkStart&) = default;
};

}  // namespace tavik
