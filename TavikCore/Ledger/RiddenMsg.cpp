#include "TavikCore/Ledger/RiddenMsg.h"

#include <algorithm>

#include "TavikCore/Community/MapText.h"
#include "TavikCore/Ledger/LedgerDay.h"
#include "TavikFoundation/JSON/MapDecodeError.h"
#include "TavikFoundation/Text/AsciiText.h"
#include "TavikWire/Messages/JSONWire.h"

namespace tavik {

bool isLedgerMapName(const std::string& map) {
  return MapText::isIdentifier(map) || isLowerHex(map, 64);
}

bool RiddenMsg::isPlausible() const {
  if (!isLedgerMapName(map) || !MapText::isIdentifier(course) || !isLowerHex(version, 16)) return false;
  if (rides < 1 || rides > 100'000 || laps < rides || laps > 10'000'000) return false;
  if (metres < 0 || metres > 1'000'000'000) return false;
  if (days.empty() || days.size() > maxDays || static_cast<std::int64_t>(days.size()) > rides) return false;
  for (std::size_t i = 0; i < days.size(); ++i) {
    if (days[i] < 0 || days[i] > 1'000'000) return false;
    if (i > 0 && days[i] >= days[i - 1]) return false;
  }
  if (!proof.isPlausible() || proof.laps < 1 || proof.laps > laps) return false;
  const std::int64_t gap = days.front() - LedgerDay::of(proof.at);
  return gap > -2 && gap < 2;
}

JSONValue RiddenMsg::json() const {
  JSONObject o = *JSONWire::Writer()
                      .text("map", map)
                      .text("course", course)
                      .text("version", version)
                      .whole("rides", rides)
                      .whole("laps", laps)
                      .whole("metres", metres)
                      .done()
                      .asObject();
  JSONArray list;
  for (std::int64_t d : days) list.push_back(JSONValue::signedInteger(d));
  o.set("days", JSONValue::array(std::move(list)));
  o.set("proof", proof.json());
  if (pow) o.set("pow", JSONValue::unsignedInteger(*pow));
  return JSONValue::object(std::move(o));
}

RiddenMsg RiddenMsg::read(const JSONValue& json) {
  const JSONWire::Reader r(json);
  const JSONObject& o = *json.asObject();
  const JSONValue* days = o.find("days");
  const JSONValue* proof = o.find("proof");
  if (!days) throw MapDecodeError("days", "is missing");
  if (!proof) throw MapDecodeError("proof", "is missing");
  RiddenMsg m;
  m.map = r.text("map");
  m.course = r.text("course");
  m.version = r.text("version");
  m.rides = r.whole("rides");
  m.laps = r.whole("laps");
  m.metres = r.whole("metres");
  m.days = JSONValue::list(
      *days, "days", [](const JSONValue& v, const std::string& at) { return JSONValue::signed64(v, at); });
  m.proof = RideProof::read(*proof);
  if (const JSONValue* pow = o.find("pow"); pow && !pow->isNull()) m.pow = r.u64("pow");
  return m;
}

}  // namespace tavik
