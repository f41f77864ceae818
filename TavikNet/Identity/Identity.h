#pragma once
// The long-lived key of one participant: an Ed25519 signing key with a
// proof-of-work nonce bound to its public key. The public key is the node ID.
#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>

#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/Crypto/Crypto.h"

namespace tavik {

class Identity {
 public:
  using Seed = std::array<std::uint8_t, 32>;

  // The standard difficulty, in leading zero bits of the work digest.
  static constexpr int powBits = 20;
  // The most bits a nonce search takes on: past 64 the 2^64 nonces would
  // most likely hold no answer and the search would never end.
  static constexpr int maxMintBits = 64;
  static constexpr std::size_t exportedBytes = 40;

  struct WorkTooHard : std::invalid_argument {
    WorkTooHard() : std::invalid_argument("a proof of work of more than 64 bits can't be found") {}
  };

  Identity(const Seed& privateKey, std::uint64_t nonce);
  ~Identity();
  Identity(const Identity&) = default;
  Identity& operator=(const Identity&) = default;

  // A fresh random key with a nonce that meets `bits`; throws WorkTooHard
  // above 64 bits.
  static Identity generate(int bits);
  // Searches from a secure random start below 2^63; throws WorkTooHard above 64 bits.
  static std::uint64_t findNonce(ByteView key, int bits);
  static bool checkWork(ByteView key, std::uint64_t nonce, int bits);
  // The first two bytes of the key's SHA-256 as four upper-case hex digits.
  static std::string shortID(ByteView key);
  // Never throws: a key that isn't a readable 32-byte public key is false.
  static bool verify(ByteView signature, ByteView message, ByteView key) noexcept;

  const Seed& privateKey() const { return privateKey_; }
  std::uint64_t nonce() const { return nonce_; }
  const Bytes& publicKey() const { return signer_.publicKey(); }
  std::string shortID() const { return shortID(publicKey()); }

  bool meetsWork(int bits) const { return checkWork(publicKey(), nonce_, bits); }
  Identity meetingWork(int bits) const;

  // The 64-byte signature, or nothing when the signing primitive fails.
  std::optional<Bytes> trySign(ByteView message) const;
  // As trySign, with 64 zero bytes (which no check accepts) on failure, for
  // wire frames whose senders can't stop to report it.
  Bytes sign(ByteView message) const;

  // The stored form: the 32-byte private seed, then the nonce big-endian. It
  // holds the private key: store it like one, never log or print it.
  Bytes exported() const;
  static std::optional<Identity> fromExported(ByteView bytes);

  friend bool operator==(const Identity& a, const Identity& b) {
    return a.privateKey_ == b.privateKey_ && a.nonce_ == b.nonce_;
  }

 private:
  Seed privateKey_;
  std::uint64_t nonce_;
  crypto::Ed25519Signer signer_;  // made once: deriving the key costs as much as a signature
};

// Test output shows the short ID and nonce only, never the private key.
void PrintTo(const Identity& identity, std::ostream* out);

}  // namespace tavik
