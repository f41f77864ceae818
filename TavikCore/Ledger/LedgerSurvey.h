#pragma once
// One look over a set of ledger records: counts by topic and writer, the
// tally servers' day records and attestations, and a book of the tallies
// trusted keys wrote. On it: each server's chain of days and where it
// breaks, who attests a day record, the newest trusted day record and the
// newest trusted course and map tallies.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TavikCore/Ledger/TallyBook.h"

namespace tavik {

struct LedgerSurvey {
  struct Link {
    std::int64_t day = 0;
    Bytes id;
    std::optional<std::string> prev;
    bool holds = true;
    std::optional<std::string> problem;
    friend bool operator==(const Link&, const Link&) = default;
  };
  struct Chain {
    Bytes writer;
    std::vector<Link> links;
  };
  struct Attestation {
    TallyRecord record;
    AttestTally attest;
  };

  std::int64_t records = 0;
  std::int64_t bytes = 0;
  std::map<std::uint8_t, std::int64_t> byTopic;
  std::int64_t writers = 0;
  TallyBook trusted;
  std::vector<TallyRecord> days;     // in day order
  std::vector<TallyRecord> attests;  // in input order
  std::int64_t forged = 0;

  LedgerSurvey(const std::vector<Bytes>& raws, TallyTrust trust, bool verify);

  const TallyTrust& trust() const { return trust_; }
  std::vector<Chain> chains() const;
  std::vector<Attestation> attestations(const TallyRecord& record) const;
  bool isChecked(const TallyRecord& record) const;
  std::optional<TallyRecord> latestDay() const;
  std::vector<CourseTally> courses() const;
  std::vector<MapTally> zaza() const;
  static std::string topicName(std::uint8_t topic);

  // The day a tally counts for: its own for day and attest tallies, else the
  // ledger day of one second before it was issued.
  static std::int64_t messageDay(const TallyMsg& msg);

 private:
  TallyTrust trust_;
};

}  // namespace tavik
