#pragma once
// One checked tally record: the signed frame as received, its writer and
// signing time, and the tally it carries.
#include <cstdint>

#include "TavikCore/Ledger/TallyMsg.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct TallyRecord {
  Bytes writer;            // the signer's 32-byte key
  std::uint64_t time = 0;  // milliseconds since 1970
  TallyMsg msg;
  Bytes raw;  // the whole signed record

  // The record's 8-byte item id, the first bytes of the SHA-256 of `raw`.
  Bytes id() const;
  friend bool operator==(const TallyRecord&, const TallyRecord&) = default;
};

}  // namespace tavik
