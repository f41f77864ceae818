#include "TavikCore/Ledger/LedgerMerkle.h"

#include <array>

#include "TavikFoundation/Crypto/Crypto.h"

namespace tavik {
namespace {

using Hash = crypto::Digest256;

// One buffer for every leaf of a root: the prefix byte, then the leaf.
Hash leaf(const Bytes& bytes, Bytes& buffer) {
  buffer.resize(bytes.size() + 1);
  buffer[0] = 0x00;
  std::copy(bytes.begin(), bytes.end(), buffer.begin() + 1);
  return crypto::sha256(buffer);
}

Hash node(const Hash& left, const Hash& right) {
  std::array<std::uint8_t, 65> input;
  input[0] = 0x01;
  std::copy(left.begin(), left.end(), input.begin() + 1);
  std::copy(right.begin(), right.end(), input.begin() + 33);
  return crypto::sha256(input);
}

}  // namespace

Bytes LedgerMerkle::root(const std::vector<Bytes>& leaves) {
  if (leaves.empty()) {
    const Hash empty = crypto::sha256({});
    return Bytes(empty.begin(), empty.end());
  }
  std::vector<Hash> level;
  level.reserve(leaves.size());
  Bytes buffer;
  for (const Bytes& l : leaves) level.push_back(leaf(l, buffer));
  while (level.size() > 1) {
    std::vector<Hash> next;
    next.reserve((level.size() + 1) / 2);
    for (std::size_t i = 0; i + 1 < level.size(); i += 2) next.push_back(node(level[i], level[i + 1]));
    if (level.size() % 2 == 1) next.push_back(level.back());
    level = std::move(next);
  }
  return Bytes(level.front().begin(), level.front().end());
}

}  // namespace tavik
