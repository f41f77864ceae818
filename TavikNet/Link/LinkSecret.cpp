#include "TavikNet/Link/LinkSecret.h"

#include <algorithm>

#include "TavikFoundation/Crypto/Crypto.h"
#include "TavikNet/Identity/NetSimulation.h"

namespace tavik {

namespace {
bool sortsBefore(ByteView a, ByteView b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}
void append(Bytes& out, ByteView bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}
}  // namespace

std::optional<LinkSecret> LinkSecret::derive(const LinkExchange& mine, ByteView theirExchange, ByteView myID,
                                             ByteView theirID) {
  auto shared = crypto::x25519Agree(mine.privateKey(), theirExchange);
  if (!shared) return std::nullopt;
  bool ownFirst = sortsBefore(myID, theirID);
  Bytes info;
  info.reserve(128);
  if (ownFirst) {
    append(info, myID);
    append(info, theirID);
    append(info, mine.publicKey());
    append(info, theirExchange);
  } else {
    append(info, theirID);
    append(info, myID);
    append(info, theirExchange);
    append(info, mine.publicKey());
  }
  Bytes derived = crypto::hkdfSha256(*shared, asBytes(saltLabel), info, 32);
  crypto::cleanse(*shared);
  std::array<std::uint8_t, 32> key;
  std::copy(derived.begin(), derived.end(), key.begin());
  crypto::cleanse(derived);
  return LinkSecret(key, !ownFirst);
}

LinkSecret::~LinkSecret() {
  crypto::cleanse(key_);
}

LinkSecret::Code LinkSecret::code(ByteView covered, std::uint8_t direction) const {
  Bytes input;
  input.reserve(covered.size() + 1);
  input.push_back(direction);
  append(input, covered);
  auto mac = crypto::hmacSha256(key_, input);
  Code out;
  std::copy_n(mac.begin(), codeSize, out.begin());
  return out;
}

LinkSecret::Code LinkSecret::code(ByteView covered) const {
  if (NetSimulation::skipCrypto) return Code{};
  return code(covered, outbound_ ? 1 : 0);
}

bool LinkSecret::verify(ByteView received, ByteView covered) const {
  if (NetSimulation::skipCrypto) return true;
  Code expected = code(covered, outbound_ ? 0 : 1);
  return crypto::constantTimeEqual(received, expected);
}

}  // namespace tavik
