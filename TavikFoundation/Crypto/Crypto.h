#pragma once
// The few cryptographic primitives the system uses, behind one small layer so
// the library that provides them stays out of every other header.
#include <array>
#include <cstdint>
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
// True only for a valid signature under a readable 32-byte public key.
// Never throws: a key or signature of the wrong length is simply false.
bool ed25519Verify(ByteView signature, ByteView message, ByteView publicKey) noexcept;

// Bytes from the operating system's secure random source. Throws
// std::runtime_error when the source fails, which never yields weak bytes.
Bytes randomBytes(std::size_t count);

}  // namespace tavik::crypto
