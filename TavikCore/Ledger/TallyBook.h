#pragma once
// Received tallies: one signed tally record per subject and writer, the
// newest kept, within a bound. Saved as a small JSON document of the raw
// records and read back through a trust, so records of signers no longer
// trusted drop out.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TavikCore/Ledger/TallyMsg.h"
#include "TavikCore/Ledger/TallyRecord.h"
#include "TavikCore/Ledger/TallyTrust.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

class TallyBook {
 public:
  std::int64_t maxRecords = 2000;

  TallyBook() = default;
  // The saved records that pass the trust's checks; unreadable bytes give
  // an empty book.
  TallyBook(ByteView saved, const TallyTrust& trust);

  // Keeps the record when it is the newest of its slot (a later time, or at
  // the same time the greater record id); past `maxRecords` the oldest
  // records go. True when the book holds the record afterwards.
  bool take(const TallyRecord& record);
  bool take(ByteView raw, const TallyTrust& trust);
  // The held record of the subject with the greatest issue time, then the
  // greatest signing time, from any signer.
  std::optional<TallyRecord> latest(const TallySubject& subject) const;
  // By subject text, then time ascending.
  std::vector<TallyRecord> records() const;
  std::size_t count() const { return held_.size(); }
  // Drops the records of writers the trust doesn't hold.
  void keep(const TallyTrust& trusted);
  // Whether a day tally of the day is confirmed by an agreeing attestation
  // of another writer that names its record.
  bool isChecked(std::int64_t day) const;
  // {"format":1,"records":[base64 of each raw record, in `records` order]}.
  Bytes encoded() const;

  friend bool operator==(const TallyBook&, const TallyBook&) = default;

 private:
  using Slot = std::pair<std::string, Bytes>;  // subject text and writer
  void trim();
  std::map<Slot, TallyRecord> held_;
};

}  // namespace tavik
