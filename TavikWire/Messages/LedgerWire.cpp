#include "TavikWire/Messages/LedgerWire.h"

#include "TavikWire/Messages/GameTopic.h"
#include "TavikWire/Messages/JSONWire.h"

namespace tavik {
namespace {

Bytes utf8(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

std::optional<std::string> subjectText(GameTopic topic, ByteView body) {
  const JSONValue json = JSONValue::parse(body);
  const JSONWire::Reader r(json);
  switch (topic) {
    case GameTopic::lap:
      return LapMsg::read(json).map;
    case GameTopic::rating:
      return r.text("map");
    case GameTopic::ridden:
      return LedgerWire::riddenKey(r.text("map"), r.text("course"), r.text("version"));
    case GameTopic::tally:
      return r.text("subject");
    default:
      return std::nullopt;
  }
}

}  // namespace

const std::set<std::uint8_t>& LedgerWire::topics() {
  static const std::set<std::uint8_t> set{5, 6, 8, 9, 10};
  return set;
}

Bytes LedgerWire::subject(std::uint64_t race) {
  Bytes out;
  for (int shift = 56; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(race >> shift));
  return out;
}

std::string LedgerWire::riddenKey(const std::string& map, const std::string& course,
                                  const std::string& version) {
  return map + ":" + course + ":" + version;
}

std::optional<Bytes> LedgerWire::subject(std::uint8_t raw, ByteView body) {
  if (body.size() > maxBody) return std::nullopt;
  const auto topic = GameTopics::from(raw);
  if (!topic) return std::nullopt;
  std::optional<Bytes> out;
  try {
    if (*topic == GameTopic::result) {
      out = subject(ResultMsg::read(JSONValue::parse(body)).race);
    } else if (auto text = subjectText(*topic, body)) {
      out = utf8(*text);
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (!out || out->empty() || out->size() > maxSubject) return std::nullopt;
  return out;
}

ArchivePolicy LedgerWire::networkPolicy(const std::set<Bytes>& tallyKeys) {
  auto rule = [](std::uint8_t topic, ByteView body, ByteView writer) -> std::optional<Bytes> {
    if (writer.size() != 32) return std::nullopt;
    try {
      if (topic == static_cast<std::uint8_t>(GameTopic::lap) && !isLedgerRecord(LapMsg::read(JSONValue::parse(body))))
        return std::nullopt;
      if (topic == static_cast<std::uint8_t>(GameTopic::result) &&
          !isLedgerRecord(ResultMsg::read(JSONValue::parse(body))))
        return std::nullopt;
    } catch (const std::exception&) {
      return std::nullopt;
    }
    return subject(topic, body);
  };
  ArchivePolicy policy(topics(), rule);
  if (!tallyKeys.empty())
    policy.exempt = [tallyKeys](ByteView writer) { return tallyKeys.contains(Bytes(writer.begin(), writer.end())); };
  policy.limits.perWriter = perWriter;
  policy.limits.perExempt = perTallyKey;
  return policy;
}

bool LedgerWire::isLedgerRecord(const ResultMsg& result) {
  return result.isPlausible() && result.race != 0 && result.bot != true && !result.map.empty();
}

bool LedgerWire::isLedgerRecord(const LapMsg& lap) {
  return lap.best == true && lap.isPlausible() && lap.lapTime > 30;
}

}  // namespace tavik
