#pragma once
// Received tallies: one signed tally record per subject and writer, the
// newest kept; and the trust that says whose tallies count.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "TavikCore/Ledger/TallyMsg.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct TallyRecord {
  Bytes writer;            // the signer's 32-byte key
  std::uint64_t time = 0;  // milliseconds since 1970
  TallyMsg msg;
  Bytes raw;  // the whole signed record
  friend bool operator==(const TallyRecord&, const TallyRecord&) = default;
};

class TallyBook {
 public:
  std::int64_t maxRecords = 100'000;

  // Keeps the record when it is the newest of its slot (a later time, or at
  // the same time the smaller record id); past `maxRecords` the earliest
  // records go. True when the book holds the record afterwards.
  bool take(const TallyRecord& record);
  // By subject text, then time ascending.
  std::vector<TallyRecord> records() const;
  std::size_t count() const { return slots_.size(); }

 private:
  using Slot = std::pair<std::string, Bytes>;  // subject text and writer
  std::map<Slot, TallyRecord> slots_;
};

struct TallyTrust {
  std::vector<Bytes> keys;

  TallyTrust() = default;
  explicit TallyTrust(std::vector<Bytes> keys) : keys(std::move(keys)) {}
  // Keys in hex; a text that isn't exactly 32 bytes is left out.
  TallyTrust(const std::vector<std::string>& maintainers, const std::vector<std::string>& tallies);
  bool holds(ByteView key) const;
  friend bool operator==(const TallyTrust&, const TallyTrust&) = default;
};

}  // namespace tavik
