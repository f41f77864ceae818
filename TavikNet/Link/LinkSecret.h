#pragma once
// The symmetric key of one link, agreed by X25519 and stretched with HKDF,
// and the 12-byte codes made with it. A code carries its direction, so a
// frame reflected back to its sender fails the check.
#include <array>
#include <cstdint>
#include <optional>

#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikNet/Link/LinkExchange.h"

namespace tavik {

class LinkSecret {
 public:
  static constexpr std::size_t codeSize = 12;
  using Code = std::array<std::uint8_t, codeSize>;
  // The HKDF salt: fixed, the same on every node.
  static constexpr std::string_view saltLabel = "taviknetlink";

  // Nothing when the peer's exchange key is refused or the agreement fails.
  static std::optional<LinkSecret> derive(const LinkExchange& mine, ByteView theirExchange, ByteView myID,
                                          ByteView theirID);
  LinkSecret(const std::array<std::uint8_t, 32>& key, bool outbound) : key_(key), outbound_(outbound) {}
  LinkSecret(const LinkSecret&) = default;
  LinkSecret& operator=(const LinkSecret&) = default;
  ~LinkSecret();

  const std::array<std::uint8_t, 32>& key() const { return key_; }
  // True when the own ID does not sort before the peer's.
  bool outbound() const { return outbound_; }

  // The code of bytes this node sends.
  Code code(ByteView covered) const;
  // Whether a received code was made by the peer over these bytes; compares
  // all 12 bytes whatever differs.
  bool verify(ByteView code, ByteView covered) const;

 private:
  Code code(ByteView covered, std::uint8_t direction) const;

  std::array<std::uint8_t, 32> key_;
  bool outbound_;
};

}  // namespace tavik
