#include "TavikFoundation/Crypto/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <memory>
#include <stdexcept>

namespace tavik::crypto {

namespace {

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MDContextFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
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

std::optional<Bytes> ed25519Sign(ByteView seed, ByteView message) {
  KeyPtr key = privateKey(seed);
  MDContextPtr context(EVP_MD_CTX_new());
  if (!key || !context) return std::nullopt;
  if (EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) return std::nullopt;
  Bytes out(ed25519SignatureBytes);
  size_t length = out.size();
  if (EVP_DigestSign(context.get(), out.data(), &length, message.data(), message.size()) != 1 ||
      length != ed25519SignatureBytes)
    return std::nullopt;
  return out;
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

Bytes randomBytes(std::size_t count) {
  Bytes out(count);
  if (count > 0 && RAND_bytes(out.data(), static_cast<int>(count)) != 1)
    throw std::runtime_error("the secure random source failed");
  return out;
}

}  // namespace tavik::crypto
