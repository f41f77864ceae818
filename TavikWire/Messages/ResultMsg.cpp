#include "TavikWire/Messages/ResultMsg.h"

#include "TavikWire/Messages/JSONWire.h"

namespace tavik {
bool ResultMsg::isPlausible() const {
  return (!time || within(*time, 0, 1e7)) && laps >= 0 && laps <= 100'000 &&
         (!place || (*place >= 1 && *place <= 10'000'000)) && points >= 0 && points <= 1'000'000 &&
         plausibleWatts(avgPower) && plausibleWatts(best20) && plausibleWatts(best5) && fitsBytes(map, 128) &&
         fitsBytes(mode, 32) && fitsBytes(name, 64) && fitsBytes(flag, 16) && fitsBytes(category, 8) &&
         fitsBytes(series, 200) && fitsBytes(ageBand, 16) && fitsBytes(gender, 16);
}

JSONValue ResultMsg::json() const {
  return JSONWire::Writer()
      .u64("race", race)
      .text("map", map)
      .text("mode", mode)
      .text("name", name)
      .text("flag", flag)
      .text("category", category)
      .real("time", time)
      .whole("laps", laps)
      .whole("place", place)
      .whole("points", points)
      .whole("avgPower", avgPower)
      .whole("best20", best20)
      .whole("best5", best5)
      .text("series", series)
      .flag("bot", bot)
      .text("ageBand", ageBand)
      .text("gender", gender)
      .done();
}

ResultMsg ResultMsg::read(const JSONValue& json) {
  const JSONWire::Reader r(json);
  ResultMsg m;
  m.race = r.u64("race");
  m.map = r.text("map");
  m.mode = r.text("mode");
  m.name = r.text("name");
  m.flag = r.text("flag");
  m.category = r.text("category");
  m.time = r.optionalReal("time");
  m.laps = r.whole("laps");
  m.place = r.optionalWhole("place");
  m.points = r.whole("points");
  m.avgPower = r.whole("avgPower");
  m.best20 = r.whole("best20");
  m.best5 = r.whole("best5");
  m.series = r.optionalText("series");
  m.bot = r.optionalFlag("bot");
  m.ageBand = r.optionalText("ageBand");
  m.gender = r.optionalText("gender");
  return m;
}

}  // namespace tavik
