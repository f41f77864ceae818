#include "TavikNet/Link/LinkExchange.h"

#include <algorithm>
#include <stdexcept>

#include "TavikFoundation/Crypto/Crypto.h"

namespace tavik {

namespace {
LinkExchange::Key randomKey() {
  Bytes random = crypto::randomBytes(32);
  LinkExchange::Key key;
  std::copy(random.begin(), random.end(), key.begin());
  crypto::cleanse(random);
  return key;
}
}  // namespace

LinkExchange::LinkExchange() : LinkExchange(randomKey()) {}

LinkExchange::LinkExchange(const Key& privateKey) : privateKey_(privateKey) {
  auto key = crypto::x25519PublicKey(privateKey_);
  // X25519 accepts every 32-byte private key; a refusal means the library is broken.
  if (!key) throw std::runtime_error("the X25519 library refused a private key");
  publicKey_ = std::move(*key);
}

LinkExchange::~LinkExchange() {
  crypto::cleanse(privateKey_);
}

}  // namespace tavik
