#pragma once
// The few cryptographic primitives the system uses, behind one small layer so
// the library that provides them stays out of every other header.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik::crypto {

using Digest256 = std::array<std::uint8_t, 32>;
using Digest160 = std::array<std::uint8_t, 20>;

Digest256 sha256(ByteView bytes);
Digest160 sha1(ByteView bytes);

inline constexpr std::size_t ed25519KeyBytes = 32;
inline constexpr std::size_t ed25519SignatureBytes = 64;

// The raw public key of a raw 32-byte private key (seed); nothing when the
// seed has the wrong length or the library refuses it.
std::optional<Bytes> ed25519PublicKey(ByteView seed);
// The 64-byte signature of `message`; nothing when signing fails.
std::optional<Bytes> ed25519Sign(ByteView seed, ByteView message);
// A private key made once from its seed, for signing many messages without
// deriving the key again each time. Copies share the key, which is never
// changed, so they may sign on any thread.
class Ed25519Signer {
 public:
  // Nothing when the seed has the wrong length or the library refuses it.
  static std::optional<Ed25519Signer> fromSeed(ByteView seed);
  const Bytes& publicKey() const { return publicKey_; }
  // The 64-byte signature; nothing when signing fails.
  std::optional<Bytes> sign(ByteView message) const;

 private:
  std::shared_ptr<void> key_;
  Bytes publicKey_;
};

// True only for a valid signature under a readable 32-byte public key.
// Never throws: a key or signature of the wrong length is simply false.
bool ed25519Verify(ByteView signature, ByteView message, ByteView publicKey) noexcept;

// HMAC-SHA256 (RFC 2104) of `message` under `key`.
Digest256 hmacSha256(ByteView key, ByteView message);

// HKDF with SHA-256 (RFC 5869), extract then expand to `length` bytes
// (at most 255 * 32).
Bytes hkdfSha256(ByteView inputKey, ByteView salt, ByteView info, std::size_t length);

inline constexpr std::size_t x25519KeyBytes = 32;

// The raw X25519 (RFC 7748) public key of a raw 32-byte private key; nothing
// when the key has the wrong length or the library refuses it.
std::optional<Bytes> x25519PublicKey(ByteView privateKey);
// The 32-byte shared secret of our private key and the peer's public key;
// nothing for a key of the wrong length or a failed agreement (an all-zero
// result from a small-order peer key counts as failed).
std::optional<Bytes> x25519Agree(ByteView privateKey, ByteView peerPublicKey);

// Constant-time equality of two byte strings of the same length; false for
// different lengths.
bool constantTimeEqual(ByteView a, ByteView b) noexcept;

// Overwrites the bytes with zeros in a way the compiler can't drop.
void cleanse(std::span<std::uint8_t> bytes) noexcept;

// Bytes from the operating system's secure random source. Throws
// std::runtime_error when the source fails, which never yields weak bytes.
Bytes randomBytes(std::size_t count);

}  // namespace tavik::crypto
