#pragma once
// The Merkle tree hash of a list of byte strings (SHA-256, leaves prefixed
// 0x00 and inner nodes 0x01, an odd hash carried up unchanged), so two tally
// servers can tell by 32 bytes whether they counted the same data.
#include <vector>

#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct LedgerMerkle {
  // The leaves keep the caller's order; none gives the digest of nothing.
  static Bytes root(const std::vector<Bytes>& leaves);
};

}  // namespace tavik
