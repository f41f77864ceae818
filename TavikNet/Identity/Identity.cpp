#include "TavikNet/Identity/Identity.h"

#include <openssl/crypto.h>

#include <cstdio>
#include <ostream>

#include "TavikFoundation/Crypto/Crypto.h"

namespace tavik {

namespace {

crypto::Ed25519Signer signerOf(const Identity::Seed& seed) {
  auto signer = crypto::Ed25519Signer::fromSeed(seed);
  // Ed25519 accepts every 32-byte seed; a refusal means the library is broken.
  if (!signer) throw std::runtime_error("the Ed25519 library refused a private key");
  return *signer;
}

void requireMintable(int bits) {
  if (bits > Identity::maxMintBits) throw Identity::WorkTooHard();
}

}  // namespace

Identity::Identity(const Seed& privateKey, std::uint64_t nonce)
    : privateKey_(privateKey), nonce_(nonce), signer_(signerOf(privateKey)) {}

Identity::~Identity() {
  OPENSSL_cleanse(privateKey_.data(), privateKey_.size());
}

Identity Identity::generate(int bits) {
  requireMintable(bits);
  Bytes random = crypto::randomBytes(32);
  Seed seed;
  std::copy(random.begin(), random.end(), seed.begin());
  OPENSSL_cleanse(random.data(), random.size());
  Identity fresh(seed, 0);
  OPENSSL_cleanse(seed.data(), seed.size());
  return fresh.meetingWork(bits);
}

std::uint64_t Identity::findNonce(ByteView key, int bits) {
  requireMintable(bits);
  std::uint64_t nonce = readBE<std::uint64_t>(crypto::randomBytes(8), 0) >> 1;
  while (!checkWork(key, nonce, bits)) ++nonce;
  return nonce;
}

bool Identity::checkWork(ByteView key, std::uint64_t nonce, int bits) {
  Bytes input(key.begin(), key.end());
  appendBE(input, nonce);
  auto digest = crypto::sha256(input);
  int n = bits;
  for (std::uint8_t byte : digest) {
    if (n <= 0) return true;
    if (n < 8) return (byte >> (8 - n)) == 0;
    if (byte != 0) return false;
    n -= 8;
  }
  return n <= 0;
}

std::string Identity::shortID(ByteView key) {
  auto digest = crypto::sha256(key);
  char text[5];
  std::snprintf(text, sizeof text, "%02X%02X", digest[0], digest[1]);
  return text;
}

bool Identity::verify(ByteView signature, ByteView message, ByteView key) noexcept {
  return crypto::ed25519Verify(signature, message, key);
}

Identity Identity::meetingWork(int bits) const {
  if (meetsWork(bits)) return *this;
  return Identity(privateKey_, findNonce(publicKey(), bits));
}

std::optional<Bytes> Identity::trySign(ByteView message) const {
  return signer_.sign(message);
}

Bytes Identity::sign(ByteView message) const {
  return trySign(message).value_or(Bytes(crypto::ed25519SignatureBytes, 0));
}

Bytes Identity::exported() const {
  Bytes out(privateKey_.begin(), privateKey_.end());
  appendBE(out, nonce_);
  return out;
}

std::optional<Identity> Identity::fromExported(ByteView bytes) {
  if (bytes.size() != exportedBytes) return std::nullopt;
  Seed seed;
  std::copy(bytes.begin(), bytes.begin() + 32, seed.begin());
  if (!crypto::ed25519PublicKey(seed)) return std::nullopt;
  Identity identity(seed, readBE<std::uint64_t>(bytes, 32));
  OPENSSL_cleanse(seed.data(), seed.size());
  return identity;
}

void PrintTo(const Identity& identity, std::ostream* out) {
  *out << "Identity(" << identity.shortID() << ", nonce " << identity.nonce() << ")";
}

}  // namespace tavik
