#include "TavikCore/Race/EventSpec.h"

#include <cmath>
#include <limits>

#include "TavikCore/Courses/CourseGenerator.h"
#include "TavikCore/Courses/CourseKinds.h"
#include "TavikCore/Courses/MapLap.h"
#include "TavikCore/Library/MapLibrary.h"
#include "TavikCore/Racing/StableHash.h"
#include "TavikCore/Settings/Localizer.h"
#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/Crypto/Crypto.h"
#include "TavikFoundation/JSON/JSONFields.h"
#include "TavikWire/Messages/TavikNetwork.h"

namespace tavik {

namespace {

// Whole seconds, cut toward zero; moments beyond a 64-bit count are held at its ends.
std::int64_t wholeSeconds(double moment) {
  if (std::isnan(moment)) return 0;
  if (moment >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
  if (moment <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(moment);
}

std::shared_ptr<const MapLap> lapOf(const std::optional<RouteDesign>& design) {
  return design ? MapLap::of(*design) : nullptr;
}

const RaceSegment* firstClimb(const MapLap& lap) {
  for (const auto& segment : lap.segments())
    if (segment.kind == RaceSegment::Kind::kom) return &segment;
  return nullptr;
}

std::string letterOf(RiderCategory c) {
  return std::string(rawValue(c));
}

}  // namespace

std::string EventSpec::raceText() const {
  const auto lap = lapOf(design());
  std::string text = "tavik-race|" + std::string(TavikNetwork::main) + "|3|" + mapID;
  text += "|" + (lap ? lap->physicsHash() : std::string("-"));
  text += "|" + std::to_string(RideModes::raw(mode)) + "|" + std::to_string(laps);
  text += "|" + std::to_string(wholeSeconds(start)) + "|" + std::to_string(minutes);
  text += "|" + (workout ? std::string(rawValue(*workout)) : std::string("-"));
  text += "|" + std::to_string(nonce) + "|" + series.value_or("-");
  text += "|" + (category ? letterOf(*category) : std::string("open"));
  if (waitFor) text += "|waits " + std::to_string(*waitFor);
  if (special) text += "|special " + special->id;
  if (worlds) text += "|worlds " + *worlds;
  if (mapWad)
    text += "|wad " + *mapWad;
  else if (auto custom = MapLibrary::customMapID(mapID))
    text += "|wad " + *custom;
  if (heatOf) text += "|heat " + std::to_string(wholeSeconds(*heatOf));
  return text;
}

crypto::Digest256 EventSpec::raceID() const {
  return crypto::sha256(asBytes(raceText()));
}

std::uint64_t EventSpec::race64() const {
  const auto digest = raceID();
  return readBE<std::uint64_t>(ByteView(digest.data(), digest.size()), 0);
}

std::string EventSpec::id() const {
  const auto digest = raceID();
  return hex(ByteView(digest.data(), digest.size()));
}

EventSpec EventSpec::practice(const std::string& map, std::optional<RiderCategory> category, double km,
                              double now) {
  double lapLength = 8000;
  if (auto found = MapLibrary::find(map)) lapLength = MapLap::of(*found)->length();
  if (!(lapLength > 0)) lapLength = 8000;  // a lap of no length is ridden as the unknown map's
  EventSpec event;
  event.mode = RideMode::scratch;
  event.mapID = map;
  const double laps = std::round(km * 1000 / lapLength);
  event.laps = laps >= 1 ? (laps > 1e6 ? 1'000'000 : static_cast<std::int64_t>(laps)) : 1;
  event.start = std::round(now + 75);
  event.isPrivate = true;
  event.nonce = practiceNonce;
  event.category = category;
  return event;
}

std::string EventSpec::title() const {
  std::string text;
  if (isPractice())
    text = tr("Practice race", "Title of a practice race against computer riders.");
  else if (worlds)
    text = tr("World Championships", "Title of the monthly world championship race.");
  else if (special)
    text = special->title;
  else if (!series || !stage)
    text = RideModes::title(mode);
  else
    text = tr("%@ · Stage %lld · %@", "Title of a weekly series stage: series code, stage number, ride mode.",
              *series, *stage, RideModes::title(mode));
  if (isHeat())
    text = tr("%@ · Your heat", "Title of a heat run again for a late rider: the race's title.", text);
  if (category)
    text = tr("%@ · Cat %@", "Title of a category race: the race's title and the category letter.", text,
              letterOf(*category));
  return text;
}

std::string EventSpec::subtitle() const {
  const auto found = design();
  const std::string name = found ? found->name : mapID;
  if (laps >= 2) return tr("%@ · %lld laps", "Event subtitle: map name and number of laps.", name, laps);
  if (laps == 1) return tr("%@ · 1 lap", "Event subtitle: map name and a single lap.", name);
  if (workout)
    return tr("%@ · %@ · %lld min", "Event subtitle: map name, workout and length in minutes.", name,
              tavik::title(*workout), minutes);
  return tr("%@ · %lld min", "Event subtitle: map name and length in minutes.", name, minutes);
}

std::optional<RouteDesign> EventSpec::design() const {
  auto found = MapLibrary::find(mapID);
  if (found && mapWad && MapLibrary::customMapID(found->id) != *mapWad) return std::nullopt;
  return found;
}

std::optional<std::uint16_t> EventSpec::organiserTag() const {
  if (!organiserStarts()) return std::nullopt;
  return static_cast<std::uint16_t>((nonce >> 6) & 0x3FF);
}

bool EventSpec::splitsByCategory() const {
  return isCategoryRace();
}

bool EventSpec::scoresCategoryPoints() const {
  return category && !isPrivate && RideModes::isRace(mode) && !isHeat();
}

std::optional<double> EventSpec::raceDistance() const {
  if (!RideModes::isRace(mode)) return std::nullopt;
  const auto lap = lapOf(design());
  if (!lap) return std::nullopt;
  if (mode == RideMode::hillClimb)
    if (const auto* climb = firstClimb(*lap)) return climb->end;
  return static_cast<double>(std::max<std::int64_t>(laps, 1)) * lap->length();
}

std::optional<double> EventSpec::distanceKm() const {
  if (laps <= 0) return std::nullopt;
  const auto lap = lapOf(design());
  if (!lap) return std::nullopt;
  if (mode == RideMode::hillClimb)
    if (const auto* climb = firstClimb(*lap)) return climb->end / 1000;
  return static_cast<double>(laps) * lap->length() / 1000;
}

EventSpec EventSpec::open() const {
  EventSpec out = *this;
  if (isCategoryRace()) out.category.reset();
  return out;
}

EventSpec EventSpec::race(RiderCategory c) const {
  EventSpec out = *this;
  if (isCategoryRace()) out.category = c;
  return out;
}

std::vector<EventSpec> EventSpec::categoryRaces() const {
  if (!isCategoryRace() || category) return {*this};
  std::vector<EventSpec> out;
  for (RiderCategory c : allCases<RiderCategory>()) out.push_back(race(c));
  return out;
}

bool EventSpec::admits(std::string_view riderCategory) const {
  const auto rider = fromRawValue<RiderCategory>(riderCategory);
  if (!category || !rider) return true;
  return RiderCategories::rank(*rider) <= RiderCategories::rank(*category);
}

std::optional<RiderCategory> EventSpec::pen(RiderCategory rider) const {
  if (category) return category;
  if (mode == RideMode::chase) return rider;
  return std::nullopt;
}

EventSpec::Spot EventSpec::penSpot(double lapLength, std::optional<RiderCategory> pen, std::string_view key) {
  const std::int64_t h = hashValueStable(key);
  const double back = pen ? 24.0 * (3 - RiderCategories::rank(*pen)) : 0;
  return {lapLength - 12 - back - 3.0 * static_cast<double>(h % 6), h % 5 - 2};
}

std::int64_t EventSpec::startDelay(RiderCategory rider) const {
  if (mode != RideMode::chase) return 0;
  const double km = distanceKm().value_or(0);
  return static_cast<std::int64_t>(std::round(28 * km)) - RiderCategories::chaseHeadStart(rider, km);
}

bool EventSpec::isJoinable(double now) const {
  const double s = now - start;
  if (waitFor) return -60 < s && s < waitingCodeLasts;
  if (RideModes::isRace(mode)) return -lobbyOpens < s && s < joinsUntil;
  return -lobbyOpens < s && s < static_cast<double>(std::max<std::int64_t>(minutes, 30)) * 60 - 120;
}

EventSpec EventSpec::heat(double at) const {
  EventSpec out = *this;
  out.heatOf = start;
  out.start = at;
  out.startedEarly.reset();
  return out;
}

double EventSpec::heatStart(double joining) {
  return std::ceil((joining + heatPen) / 60) * 60;
}

std::optional<double> EventSpec::workoutPct(double t) const {
  if (!workout) return std::nullopt;
  if (t < 300) return 0.5 + 0.2 * std::max(t, 0.0) / 300;
  const double end = static_cast<double>(std::max<std::int64_t>(minutes, 30)) * 60 - 300;
  if (t > end) return 0.5;
  double running = 300;
  for (const auto& block : CourseGenerator::intervals(*workout, end - 300, 1).blocks) {
    running += block.duration;
    if (t < running) return block.pct;
  }
  return 0.6;
}

JSONValue EventSpec::json() const {
  JSONObjectBuilder out;
  out.set("mode", RideModes::json(mode));
  out.set("mapID", JSONValue::string(mapID));
  out.set("laps", JSONValue::number(static_cast<double>(laps)));
  out.set("start", JSONValue::number(start));
  out.set("minutes", JSONValue::number(static_cast<double>(minutes)));
  out.set("isPrivate", JSONValue::boolean(isPrivate));
  out.set("nonce", JSONValue::number(nonce));
  if (startedEarly) out.set("startedEarly", JSONValue::number(*startedEarly));
  if (workout) out.set("workout", enumJSON(*workout));
  out.set("series", series);
  if (stage) out.set("stage", JSONValue::number(static_cast<double>(*stage)));
  if (category) out.set("category", enumJSON(*category));
  if (waitFor) out.set("waitFor", JSONValue::number(static_cast<double>(*waitFor)));
  if (special) out.set("special", special->json());
  out.set("mapWad", mapWad);
  out.set("worlds", worlds);
  if (heatOf) out.set("heatOf", JSONValue::number(*heatOf));
  return out.value();
}

EventSpec EventSpec::read(const JSONValue& json, const std::string& path) {
  JSONFields fields(json, path);
  EventSpec event;
  event.mode = RideModes::read(fields.need("mode"), fields.at("mode"));
  event.mapID = fields.string("mapID");
  event.laps = fields.integer("laps");
  event.start = fields.number("start");
  event.minutes = fields.integer("minutes");
  event.isPrivate = JSONValue::boolean(fields.need("isPrivate"), fields.at("isPrivate"));
  const std::int64_t nonce = fields.integer("nonce");
  if (nonce < 0 || nonce > 0xFFFFFFFFLL) throw MapDecodeError(fields.at("nonce"), "expected a 32-bit nonce");
  event.nonce = static_cast<std::uint32_t>(nonce);
  if (const auto* v = fields.find("startedEarly"))
    event.startedEarly = JSONValue::number(*v, fields.at("startedEarly"));
  if (const auto* v = fields.find("workout"))
    event.workout = readEnum<IntervalStyle>(*v, fields.at("workout"));
  event.series = fields.optString("series");
  event.stage = fields.optInteger("stage");
  if (const auto* v = fields.find("category"))
    event.category = readEnum<RiderCategory>(*v, fields.at("category"));
  event.waitFor = fields.optInteger("waitFor");
  if (const auto* v = fields.find("special"))
    event.special = SpecialEvent::Tag::read(*v, fields.at("special"));
  event.mapWad = fields.optString("mapWad");
  event.worlds = fields.optString("worlds");
  if (const auto* v = fields.find("heatOf")) event.heatOf = JSONValue::number(*v, fields.at("heatOf"));
  return event;
}

}  // namespace tavik
