#include "TavikWire/Messages/LapMsg.h"

#include "TavikWire/Messages/JSONWire.h"

namespace tavik {

bool LapMsg::isPlausible() const {
  return within(lapTime, 0, 1e7) && within(at, 0, 1e11) && plausibleWatts(avgPower) && fitsBytes(map, 128) &&
         fitsBytes(name, 64) && fitsBytes(flag, 16) && fitsBytes(category, 8);
}

JSONValue LapMsg::json() const {
  return JSONWire::Writer()
      .text("map", map)
      .real("lapTime", lapTime)
      .real("at", at)
      .text("name", name)
      .text("flag", flag)
      .text("category", category)
      .whole("avgPower", avgPower)
      .flag("best", best)
      .done();
}

LapMsg LapMsg::read(const JSONValue& json) {
  const JSONWire::Reader r(json);
  return {r.text("map"),  r.real("lapTime"),  r.real("at"),        r.text("name"),
          r.text("flag"), r.text("category"), r.whole("avgPower"), r.optionalFlag("best")};
}

}  // namespace tavik
