#pragma once
// Which game messages the shared ledger keeps, and the subject under which
// the record archive keeps one record per writer: derived from the body alone.
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikNet/Archive/ArchivePolicy.h"
#include "TavikWire/Messages/LapMsg.h"
#include "TavikWire/Messages/ResultMsg.h"

namespace tavik {

struct LedgerWire {
  static const std::set<std::uint8_t>& topics();  // result, lap, rating, ridden, tally
  static constexpr std::size_t maxSubject = 256;
  static constexpr std::size_t maxBody = 1024;
  static constexpr std::int64_t perWriter = 5000;
  static constexpr std::int64_t perTallyKey = 2'000'000;

  static Bytes subject(std::uint64_t race);
  static std::string riddenKey(const std::string& map, const std::string& course, const std::string& version);
  static std::optional<Bytes> subject(std::uint8_t topic, ByteView body);

  // The light archive policy with only the wire-level checks, for a network
  // whose tally servers have these keys.
  static ArchivePolicy networkPolicy(const std::set<Bytes>& tallyKeys);

  static bool isLedgerRecord(const ResultMsg& result);
  static bool isLedgerRecord(const LapMsg& lap);
};

}  // namespace tavik
