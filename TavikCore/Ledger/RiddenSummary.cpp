#include "TavikCore/Ledger/RiddenSummary.h"

#include <algorithm>
#include <map>

#include "TavikCore/BuiltInPacks/BuiltInPacks.h"
#include "TavikCore/Ledger/LedgerDay.h"
#include "TavikCore/Ledger/LedgerSurvey.h"
#include "TavikNet/Identity/Identity.h"
#include "TavikWire/Messages/JSONWire.h"

namespace tavik {
namespace {

template <class Entry>
void mostRiddenFirst(std::vector<Entry>& list) {
  std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
    if (a.riders != b.riders) return a.riders > b.riders;
    return a.name < b.name;
  });
}

RiddenSummary::Course courseOf(const std::string& id, const std::vector<const CourseTally*>& tallies) {
  RiddenSummary::Course c;
  c.id = id;
  for (const CourseTally* t : tallies) {
    c.riders = std::max(c.riders, t->riders);
    c.rides += t->rides;
    c.laps += t->laps;
    c.metres += t->metres;
    c.riders30 = std::max(c.riders30, t->riders30);
  }
  c.versions = static_cast<std::int64_t>(tallies.size());
  return c;
}

JSONValue courseJSON(const RiddenSummary::Course& c) {
  return JSONWire::Writer()
      .text("id", c.id)
      .text("name", c.name)
      .real("riders", c.riders)
      .whole("rides", c.rides)
      .whole("laps", c.laps)
      .whole("metres", c.metres)
      .real("riders30", c.riders30)
      .whole("versions", c.versions)
      .done();
}

JSONValue mapJSON(const RiddenSummary::Map& m) {
  JSONObject o = *JSONWire::Writer()
                      .text("id", m.id)
                      .text("name", m.name)
                      .real("riders", m.riders)
                      .whole("rides", m.rides)
                      .whole("laps", m.laps)
                      .whole("metres", m.metres)
                      .real("riders30", m.riders30)
                      .done()
                      .asObject();
  JSONArray courses;
  for (const auto& c : m.courses) courses.push_back(courseJSON(c));
  o.set("courses", JSONValue::array(std::move(courses)));
  return JSONValue::object(std::move(o));
}

const JSONValue& member(const JSONValue& json, const char* key) {
  const JSONValue* v = json.asObject() ? json.asObject()->find(key) : nullptr;
  if (!v) throw std::runtime_error(std::string(key) + " is missing");
  return *v;
}

}  // namespace

RiddenSummary::RiddenSummary(const LedgerSurvey& survey, const MapNames& mapNames,
                             const CourseNames& courseNames) {
  if (auto latest = survey.latestDay())
    if (const DayTally* t = latest->msg.as<DayTally>()) {
      day = LedgerDay::name(t->day);
      issued = t->issued;
      signer = Identity::shortID(latest->writer);
      attested = survey.isChecked(*latest);
    }
  const std::vector<CourseTally> courses = survey.courses();
  const std::vector<MapTally> maps = survey.zaza();
  std::map<std::string, std::map<std::string, std::vector<const CourseTally*>>> byMap;
  for (const CourseTally& t : courses) byMap[t.map][t.course].push_back(&t);
  std::map<std::string, const MapTally*> mapTallies;
  for (const MapTally& t : maps) {
    mapTallies.emplace(t.map, &t);  // the first of a map wins
    byMap[t.map];
  }
  for (const auto& [id, byCourse] : byMap) {
    Map m;
    m.id = id;
    for (const auto& [courseID, tallies] : byCourse) {
      Course c = courseOf(courseID, tallies);
      c.name = courseNames ? courseNames(id, courseID).value_or(courseName(id, courseID))
                           : courseName(id, courseID);
      m.courses.push_back(std::move(c));
    }
    mostRiddenFirst(m.courses);
    m.name = mapNames ? mapNames(id).value_or(mapName(id)) : mapName(id);
    if (auto t = mapTallies.find(id); t != mapTallies.end()) {
      m.riders = t->second->riders;
      m.rides = t->second->rides;
      m.laps = t->second->laps;
      m.metres = t->second->metres;
      m.riders30 = t->second->riders30;
    } else {
      for (const Course& c : m.courses) {
        m.riders = std::max(m.riders, c.riders);
        m.rides += c.rides;
        m.laps += c.laps;
        m.metres += c.metres;
        m.riders30 = std::max(m.riders30, c.riders30);
      }
    }
    zaza.push_back(std::move(m));
  }
  mostRiddenFirst(zaza);
}

std::string RiddenSummary::mapName(const std::string& map) {
  if (auto pack = BuiltInPacks::pack(map)) return pack->file.name;
  return map;
}

std::string RiddenSummary::courseName(const std::string& map, const std::string& course) {
  if (auto pack = BuiltInPacks::pack(map))
    for (const RouteDesign& d : pack->designs)
      if (d.id == course) return d.name;
  return course;
}

JSONValue RiddenSummary::json() const {
  JSONObject o = *JSONWire::Writer()
                      .text("format", format)
                      .whole("version", version)
                      .text("day", day)
                      .whole("issued", issued)
                      .text("signer", signer)
                      .flag("attested", attested)
                      .done()
                      .asObject();
  JSONArray maps;
  for (const Map& m : zaza) maps.push_back(mapJSON(m));
  o.set("zaza", JSONValue::array(std::move(maps)));
  return JSONValue::object(std::move(o));
}

RiddenSummary RiddenSummary::read(const JSONValue& json) {
  const JSONWire::Reader r(json);
  RiddenSummary s;
  s.format = r.text("format");
  s.version = r.whole("version");
  s.day = r.optionalText("day");
  s.issued = r.optionalWhole("issued");
  s.signer = r.optionalText("signer");
  s.attested = r.flag("attested");
  s.zaza = JSONValue::list(member(json, "zaza"), "zaza", [](const JSONValue& v, const std::string&) {
    const JSONWire::Reader m(v);
    Map map{m.text("id"),    m.text("name"),    m.real("riders"),   m.whole("rides"),
            m.whole("laps"), m.whole("metres"), m.real("riders30"), {}};
    map.courses =
        JSONValue::list(member(v, "courses"), "courses", [](const JSONValue& cv, const std::string&) {
          const JSONWire::Reader c(cv);
          return Course{c.text("id"),    c.text("name"),    c.real("riders"),   c.whole("rides"),
                        c.whole("laps"), c.whole("metres"), c.real("riders30"), c.whole("versions")};
        });
    return map;
  });
  return s;
}

Bytes RiddenSummary::encoded() const {
  try {
    return json().prettyData();
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace tavik
