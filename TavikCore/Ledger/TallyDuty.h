#pragma once
// A tally server's daily duty over the ledger it holds: tally the due day
// once (a day tally chained to its previous one, then the day's tallies),
// and attest the recent day tallies of the other trusted servers.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Community/RatingWitness.h"
#include "TavikCore/Ledger/LedgerTally.h"
#include "TavikCore/Ledger/TallyBook.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

struct TallyDuty {
  static constexpr double after = 900;  // seconds of a day before the day before it is due
  static constexpr std::int64_t attestWithin = 7;

  // A day's count as a server keeps it.
  struct Count {
    std::int64_t day = 0;
    std::string root;  // hex
    std::int64_t records = 0;
    std::string totals;  // hex
    std::int64_t issued = 0;

    Count() = default;
    Count(std::int64_t day, std::string root, std::int64_t records, std::string totals, std::int64_t issued)
        : day(day), root(std::move(root)), records(records), totals(std::move(totals)), issued(issued) {}
    explicit Count(const LedgerTally::Result& result);
    JSONValue json() const;
    static Count read(const JSONValue& json);  // throws for a missing or mistyped key
    friend bool operator==(const Count&, const Count&) = default;
  };

  struct Attested {
    Bytes server;
    std::int64_t day = 0;
    bool agrees = false;
    friend bool operator==(const Attested&, const Attested&) = default;
  };

  struct Work {
    std::optional<LedgerTally::Result> tallied;
    std::vector<TallyMsg> records;  // to sign and record, in order
    std::map<std::int64_t, Count> counts;
    std::vector<Attested> attested;
    bool isEmpty() const { return records.empty(); }
  };

  // The day before the time's ledger day once 900 s of it have passed,
  // otherwise the day before that.
  static std::int64_t dueDay(double at);

  static Work work(const std::vector<Bytes>& records, const Bytes& me, const TallyTrust& trust, double now,
                   const RatingWitness& witness, const LedgerTally::Authors& authors,
                   const std::map<std::int64_t, Count>& counts, std::optional<std::int64_t> day,
                   bool checkSignatures, int ratingWorkBits);
};

}  // namespace tavik
