#include "TavikCore/Ledger/LedgerRules.h"

#include "TavikCore/Community/MapText.h"
#include "TavikCore/Events/CustomMapNet.h"
#include "TavikFoundation/Text/AsciiText.h"
#include "TavikNet/Archive/ArchiveSlot.h"
#include "TavikNet/Identity/Identity.h"
#include "TavikWire/Messages/JSONWire.h"
#include "TavikWire/Messages/LedgerWire.h"

namespace tavik {
namespace {

std::optional<Bytes> subjectByTopic(GameTopic topic, ByteView body, ByteView writer, int bits) {
  switch (topic) {
    case GameTopic::result: {
      const auto m = JSONWire::decode<ResultMsg>(body);
      if (!m || !LedgerRules::keeps(*m)) return std::nullopt;
      return LedgerRules::subject(m->race);
    }
    case GameTopic::lap: {
      const auto m = JSONWire::decode<LapMsg>(body);
      if (!m || !LedgerRules::keeps(*m)) return std::nullopt;
      return LedgerRules::subjectOfLap(m->map);
    }
    case GameTopic::rating: {
      const auto m = JSONWire::decode<RatingMsg>(body);
      if (!m || !LedgerRules::keeps(*m, writer, bits)) return std::nullopt;
      return LedgerRules::subjectOfRating(m->map);
    }
    case GameTopic::ridden: {
      const auto m = JSONWire::decode<RiddenMsg>(body);
      if (!m || !LedgerRules::keeps(*m, writer, bits)) return std::nullopt;
      return LedgerRules::subject(*m);
    }
    case GameTopic::tally: {
      const auto m = TallyMsg::from(body);
      if (!m) return std::nullopt;
      return LedgerRules::subject(m->subject());
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

const std::set<std::uint8_t>& LedgerRules::topics() {
  static const std::set<std::uint8_t> set = LedgerWire::topics();
  return set;
}

std::optional<Bytes> LedgerRules::keptSubject(std::uint8_t raw, ByteView body, ByteView writer, int bits) {
  if (body.size() > maxBody || writer.size() != 32) return std::nullopt;
  const auto topic = GameTopics::from(raw);
  if (!topic) return std::nullopt;
  return subjectByTopic(*topic, body, writer, bits);
}

std::optional<Bytes> LedgerRules::subject(std::uint8_t topic, ByteView body, ByteView writer, int bits) {
  auto wire = LedgerWire::subject(topic, body);
  if (!wire) return std::nullopt;
  const auto kept = keptSubject(topic, body, writer, bits);
  if (!kept || *kept != *wire) return std::nullopt;
  return wire;
}

ArchivePolicy LedgerRules::policy(int ratingWorkBits, Exempt exempt) {
  ArchivePolicy policy(topics(), [ratingWorkBits](std::uint8_t topic, ByteView body, ByteView writer) {
    return subject(topic, body, writer, ratingWorkBits);
  });
  if (exempt) policy.exempt = std::move(exempt);
  policy.limits.perWriter = perWriter;
  policy.limits.perExempt = perTallyKey;
  policy.limits.outboxPerTopic[GameTopics::raw(GameTopic::result)] = outboxResults;
  return policy;
}

bool LedgerRules::keeps(const ResultMsg& result) {
  return LedgerWire::isLedgerRecord(result);
}

bool LedgerRules::keeps(const LapMsg& lap) {
  return LedgerWire::isLedgerRecord(lap) && (MapText::isIdentifier(lap.map) || CustomMapNet::parse(lap.map));
}

bool LedgerRules::keeps(const RatingMsg& m, ByteView writer, int bits) {
  return isLowerHex(m.map, 64) && MapText::isIdentifier(m.route) && m.stars >= 1 && m.stars <= 5 &&
         m.rides >= 1 && m.rides <= 100'000 && m.proof.isPlausible() && m.proof.qualifies() &&
         Identity::checkWork(writer, m.pow, bits);
}

bool LedgerRules::keeps(const RiddenMsg& m, ByteView writer, int bits) {
  return m.isPlausible() && m.pow && Identity::checkWork(writer, *m.pow, bits);
}

Bytes LedgerRules::subject(std::uint64_t race) {
  return LedgerWire::subject(race);
}
Bytes LedgerRules::subjectOfLap(const std::string& map) {
  return toBytes(map);
}
Bytes LedgerRules::subjectOfRating(const std::string& map) {
  return toBytes(map);
}
Bytes LedgerRules::subject(const RiddenMsg& m) {
  return toBytes(LedgerWire::riddenKey(m.map, m.course, m.version));
}
Bytes LedgerRules::subject(const TallySubject& tally) {
  return toBytes(tally.description());
}

Bytes LedgerRules::slot(ByteView writer, GameTopic topic, ByteView subject) {
  return ArchiveSlot::of(writer, GameTopics::raw(topic), subject).data();
}

}  // namespace tavik
