#pragma once
// Which signed records the shared ride ledger keeps, and under which
// subject: the record archive keeps one record per writer, topic and
// subject, so the subject decides what a newer record replaces. These rules
// add to the wire-level subject the checks that need core types.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>

#include "TavikCore/Community/RideProof.h"
#include "TavikCore/Ledger/RiddenMsg.h"
#include "TavikCore/Ledger/TallyMsg.h"
#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikNet/Archive/ArchivePolicy.h"
#include "TavikWire/Messages/GameTopic.h"
#include "TavikWire/Messages/LapMsg.h"
#include "TavikWire/Messages/ResultMsg.h"

namespace tavik {

struct LedgerRules {
  static constexpr std::size_t maxBody = 1024;
  static constexpr std::int64_t perWriter = 5000;
  static constexpr std::int64_t perTallyKey = 2'000'000;
  static constexpr std::int64_t outboxResults = 2000;

  using Exempt = std::function<bool(ByteView writer)>;  // callable from any thread

  static const std::set<std::uint8_t>& topics();

  // The subject by this side's own reading of the body alone.
  static std::optional<Bytes> keptSubject(std::uint8_t topic, ByteView body, ByteView writer,
                                          int ratingWorkBits);
  // The subject of a record the ledger keeps: the wire subject, when this
  // side's reading agrees with it byte for byte.
  static std::optional<Bytes> subject(std::uint8_t topic, ByteView body, ByteView writer, int ratingWorkBits);
  static ArchivePolicy policy(int ratingWorkBits, Exempt exempt);

  static bool keeps(const ResultMsg& result);
  static bool keeps(const LapMsg& lap);
  static bool keeps(const RatingMsg& rating, ByteView writer, int workBits);
  static bool keeps(const RiddenMsg& ridden, ByteView writer, int workBits);

  static Bytes subject(std::uint64_t race);
  static Bytes subjectOfLap(const std::string& map);
  static Bytes subjectOfRating(const std::string& map);
  static Bytes subject(const RiddenMsg& ridden);
  static Bytes subject(const TallySubject& tally);
  static Bytes slot(ByteView writer, GameTopic topic, ByteView subject);
};

}  // namespace tavik
