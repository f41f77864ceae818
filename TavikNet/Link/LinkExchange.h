#pragma once
// One side's X25519 key-agreement key for one link.
#include <array>
#include <cstdint>

#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

class LinkExchange {
 public:
  using Key = std::array<std::uint8_t, 32>;

  // A fresh random key.
  LinkExchange();
  // A given private key (tests and fixed vectors).
  explicit LinkExchange(const Key& privateKey);
  LinkExchange(const LinkExchange&) = default;
  LinkExchange& operator=(const LinkExchange&) = default;
  ~LinkExchange();

  const Key& privateKey() const { return privateKey_; }
  // The 32-byte public key the handshake carries.
  const Bytes& publicKey() const { return publicKey_; }

 private:
  Key privateKey_;
  Bytes publicKey_;
};

}  // namespace tavik
