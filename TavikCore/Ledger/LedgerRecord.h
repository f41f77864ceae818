#pragma once
// A signed ledger record once read and accepted for counting: a gossip item
// frame of a ledger topic whose body the keep rules accept, with the archive
// slot it occupies and its 8-byte id.
#include <cstdint>
#include <optional>
#include <vector>

#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikNet/Archive/ArchiveSlot.h"

namespace tavik {

struct LedgerRecord {
  Bytes raw;
  Bytes writer;            // 32 bytes
  std::uint64_t time = 0;  // milliseconds since 1970
  std::uint8_t topic = 0;
  Bytes body;
  Bytes subject;
  ArchiveSlot slot;
  Bytes id;  // first 8 bytes of the SHA-256 of `raw`

  double signedAt() const { return static_cast<double>(time) / 1000; }
  // The 24-byte leaf of the day's Merkle root: slot then time, big-endian.
  Bytes entry() const;
  // Newer: a later time, or at the same time the smaller id.
  bool isNewer(const LedgerRecord& other) const;

  // Nothing when the bytes aren't an acceptable ledger record; the
  // signature is checked last, and only when `verify` is set.
  static std::optional<LedgerRecord> open(ByteView bytes, bool verify, int ratingWorkBits);
  static std::vector<LedgerRecord> live(const std::vector<Bytes>& records, bool verify, int ratingWorkBits);
  // One record per slot, the newest (the first seen on a full tie), by slot.
  static std::vector<LedgerRecord> newestBySlot(std::vector<LedgerRecord> records);

  friend bool operator==(const LedgerRecord&, const LedgerRecord&) = default;
};

}  // namespace tavik
