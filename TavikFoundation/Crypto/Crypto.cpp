#include "TavikFoundation/Crypto/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <memory>
#include <stdexcept>

namespace tavik::crypto {

namespace {

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct PKeyContextFree {
  void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};
struct MDContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using PKeyContextPtr = std::unique_ptr<EVP_PKEY_CTX, PKeyContextFree>;
using MDContextPtr = std::unique_ptr<EVP_MD_CTX, MDContextFree>;

KeyPtr privateKey(ByteView seed) {
  if (seed.size() != ed25519KeyBytes) return nullptr;
  return KeyPtr(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, seed.data(), seed.size()));
}

}  // namespace

Digest256 sha256(ByteView bytes) {
  Digest256 out;
  ::SHA256(bytes.data(), bytes.size(), out.data());
  return out;
}

Digest160 sha1(ByteView bytes) {
  Digest160 out;
  ::SHA1(bytes.data(), bytes.size(), out.data());
  return out;
}

std::optional<Bytes> ed25519PublicKey(ByteView seed) {
  KeyPtr key = privateKey(seed);
  if (!key) return std::nullopt;
  Bytes out(ed25519KeyBytes);
  size_t length = out.size();
  if (EVP_PKEY_get_raw_public_key(key.get(), out.data(), &length) != 1 || length != ed25519KeyBytes)
    return std::nullopt;
  return out;
}

namespace {
std::optional<Bytes> signWith(EVP_PKEY* key, ByteView message) {
  MDContextPtr context(EVP_MD_CTX_new());
  if (!key || !context) return std::nullopt;
  if (EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key) != 1) return std::nullopt;
  Bytes out(ed25519SignatureBytes);
  size_t length = out.size();
  if (EVP_DigestSign(context.get(), out.data(), &length, message.data(), message.size()) != 1 ||
      length != ed25519SignatureBytes)
    return std::nullopt;
  return out;
}
}  // namespace

std::optional<Bytes> ed25519Sign(ByteView seed, ByteView message) {
  KeyPtr key = privateKey(seed);
  return signWith(key.get(), message);
}

std::optional<Ed25519Signer> Ed25519Signer::fromSeed(ByteView seed) {
  auto publicKey = ed25519PublicKey(seed);
  KeyPtr key = privateKey(seed);
  if (!publicKey || !key) return std::nullopt;
  Ed25519Signer signer;
  signer.key_ =
      std::shared_ptr<void>(key.release(), [](void* k) { EVP_PKEY_free(static_cast<EVP_PKEY*>(k)); });
  signer.publicKey_ = std::move(*publicKey);
  return signer;
}

std::optional<Bytes> Ed25519Signer::sign(ByteView message) const {
  return signWith(static_cast<EVP_PKEY*>(key_.get()), message);
}

bool ed25519Verify(ByteView signature, ByteView message, ByteView publicKey) noexcept {
  if (publicKey.size() != ed25519KeyBytes || signature.size() != ed25519SignatureBytes) return false;
  KeyPtr key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(), publicKey.size()));
  MDContextPtr context(EVP_MD_CTX_new());
  if (!key || !context) return false;
  if (EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
  return EVP_DigestVerify(context.get(), signature.data(), signature.size(), message.data(),
                          message.size()) == 1;
}

Digest256 hmacSha256(ByteView key, ByteView message) {
  Digest256 out{};
  unsigned int length = 0;
  static const std::uint8_t none = 0;
  const std::uint8_t* keyData = key.empty() ? &none : key.data();
  if (!::HMAC(EVP_sha256(), keyData, static_cast<int>(key.size()), message.data(), message.size(), out.data(),
              &length))
    throw std::runtime_error("HMAC-SHA256 failed");
  return out;
}

Bytes hkdfSha256(ByteView inputKey, ByteView salt, ByteView info, std::size_t length) {
  PKeyContextPtr context(EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr));
  Bytes out(length);
  size_t outLength = out.size();
  if (!context || EVP_PKEY_derive_init(context.get()) != 1 ||
      EVP_PKEY_CTX_set_hkdf_md(context.get(), EVP_sha256()) != 1 ||
      EVP_PKEY_CTX_set1_hkdf_salt(context.get(), salt.data(), static_cast<int>(salt.size())) != 1 ||
      EVP_PKEY_CTX_set1_hkdf_key(context.get(), inputKey.data(), static_cast<int>(inputKey.size())) != 1 ||
      EVP_PKEY_CTX_add1_hkdf_info(context.get(), info.data(), static_cast<int>(info.size())) != 1 ||
      EVP_PKEY_derive(context.get(), out.data(), &outLength) != 1 || outLength != length)
    throw std::runtime_error("HKDF-SHA256 failed");
  return out;
}

std::optional<Bytes> x25519PublicKey(ByteView privateKey) {
  if (privateKey.size() != x25519KeyBytes) return std::nullopt;
  KeyPtr key(EVP_PKEY_new_raw_private_key(EVP_PKEY_X25519, nullptr, privateKey.data(), privateKey.size()));
  if (!key) return std::nullopt;
  Bytes out(x25519KeyBytes);
  size_t length = out.size();
  if (EVP_PKEY_get_raw_public_key(key.get(), out.data(), &length) != 1 || length != x25519KeyBytes)
    return std::nullopt;
  return out;
}

std::optional<Bytes> x25519Agree(ByteView privateKey, ByteView peerPublicKey) {
  if (privateKey.size() != x25519KeyBytes || peerPublicKey.size() != x25519KeyBytes) return std::nullopt;
  KeyPtr mine(EVP_PKEY_new_raw_private_key(EVP_PKEY_X25519, nullptr, privateKey.data(), privateKey.size()));
  KeyPtr theirs(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, peerPublicKey.data(), peerPublicKey.size()));
  if (!mine || !theirs) return std::nullopt;
  PKeyContextPtr context(EVP_PKEY_CTX_new(mine.get(), nullptr));
  Bytes out(x25519KeyBytes);
  size_t length = out.size();
  if (!context || EVP_PKEY_derive_init(context.get()) != 1 ||
      EVP_PKEY_derive_set_peer(context.get(), theirs.get()) != 1 ||
      EVP_PKEY_derive(context.get(), out.data(), &length) != 1 || length != x25519KeyBytes)
    return std::nullopt;
  return out;
}

bool constantTimeEqual(ByteView a, ByteView b) noexcept {
  if (a.size() != b.size()) return false;
  std::uint8_t diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<std::uint8_t>(a[i] ^ b[i]);
  return diff == 0;
}

void cleanse(std::span<std::uint8_t> bytes) noexcept {
  OPENSSL_cleanse(bytes.data(), bytes.size());
}

Bytes randomBytes(std::size_t count) {
  Bytes out(count);
  if (count > 0 && RAND_bytes(out.data(), static_cast<int>(count)) != 1)
    throw std::runtime_error("the secure random source failed");
  return out;
}

}  // namespace tavik::crypto
