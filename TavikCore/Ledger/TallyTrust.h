#pragma once
// Whose tallies are believed: the maintainer keys and the gallery's tally
// signers. Opens a raw record into a `TallyRecord` only when it is within
// the archive's record cap, verifiably signed, on the tally topic, by a
// trusted key, and carries a readable tally.
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Ledger/TallyRecord.h"
#include "TavikCore/Ledger/TallySubject.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct TallyTrust {
  std::vector<Bytes> keys;  // 32 bytes each, sorted, no duplicates

  TallyTrust() = default;
  // Sorts the keys and drops duplicates and those not 32 bytes long.
  explicit TallyTrust(std::vector<Bytes> keys);
  // Hex key texts in either case; a text that doesn't decode to exactly 32
  // bytes is left out.
  TallyTrust(const std::vector<std::string>& maintainers, const std::vector<std::string>& tallies);

  bool trusts(ByteView key) const;
  bool holds(ByteView key) const { return trusts(key); }
  // The 16-byte archive slots where a trusted tally of the subject can lie,
  // one per key in key order.
  std::vector<Bytes> slots(const TallySubject& subject) const;
  std::optional<TallyRecord> open(ByteView raw) const;

  friend bool operator==(const TallyTrust&, const TallyTrust&) = default;
};

}  // namespace tavik
