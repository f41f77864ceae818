#include "TavikCore/Ledger/TallyMsg.h"

#include <algorithm>
#include <cmath>

#include "TavikCore/Ledger/LedgerDay.h"
#include "TavikFoundation/JSON/MapDecodeError.h"
#include "TavikWire/Messages/JSONWire.h"

namespace tavik {
namespace {

constexpr std::string_view coursePrefix = "course:";
constexpr std::string_view mapPrefix = "map:";
constexpr std::string_view riderPrefix = "rider:";
constexpr std::string_view dayPrefix = "day:";
constexpr std::string_view attestPrefix = "attest:";

bool isHex(std::string_view text, std::size_t count) {
  return text.size() == count && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
         });
}

std::optional<std::string_view> after(std::string_view text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return std::nullopt;
  return text.substr(prefix.size());
}

// Reading with the ranges every tally field keeps to; each failure throws.
struct FieldReader {
  const JSONValue& json;
  JSONWire::Reader r{json};

  std::int64_t count(std::string_view key) const {
    const std::int64_t n = r.whole(key);
    if (n < 0 || n > TallyMsg::maxCount) throw MapDecodeError(std::string(key), "is out of range");
    return n;
  }
  double figure(std::string_view key) const { return figure(r.real(key), key); }
  static double figure(double x, std::string_view key) {
    if (!std::isfinite(x) || x < 0 || x > static_cast<double>(TallyMsg::maxCount))
      throw MapDecodeError(std::string(key), "is out of range");
    return x;
  }
  std::string root(std::string_view key) const {
    std::string text = r.text(key);
    if (!isHex(text, 64)) throw MapDecodeError(std::string(key), "is no root");
    return text;
  }
  const JSONValue& member(std::string_view key) const {
    const JSONValue* v = json.asObject()->find(key);
    if (!v || v->isNull()) throw MapDecodeError(std::string(key), "is missing");
    return *v;
  }
};

std::vector<DayRiders> readDays(const JSONValue& list) {
  return JSONValue::list(list, "days", [](const JSONValue& v, const std::string&) {
    const FieldReader f{v};
    const std::int64_t day = f.r.whole("day");
    if (day < -TallyMsg::maxCount || day > TallyMsg::maxCount) throw MapDecodeError("day", "is out of range");
    return DayRiders{day, f.figure("riders")};
  });
}

RatingFigures readRatings(const JSONValue& json) {
  const FieldReader f{json};
  RatingFigures out;
  out.mean = f.figure("mean");
  out.score = f.figure("score");
  out.count = f.count("count");
  out.weight = f.figure("weight");
  out.stars = JSONValue::list(f.member("stars"), "stars", [](const JSONValue& v, const std::string& at) {
    const std::int64_t n = JSONValue::signed64(v, at);
    if (n < 0 || n > TallyMsg::maxCount) throw MapDecodeError(at, "is out of range");
    return n;
  });
  out.rides = f.count("rides");
  return out;
}

JSONValue ratingsJSON(const RatingFigures& r) {
  JSONObject o = *JSONWire::Writer()
                      .real("mean", r.mean)
                      .real("score", r.score)
                      .whole("count", r.count)
                      .real("weight", r.weight)
                      .whole("rides", r.rides)
                      .done()
                      .asObject();
  JSONArray stars;
  for (std::int64_t n : r.stars) stars.push_back(JSONValue::signedInteger(n));
  o.set("stars", JSONValue::array(std::move(stars)));
  return JSONValue::object(std::move(o));
}

JSONValue daysJSON(const std::vector<DayRiders>& days) {
  JSONArray list;
  for (const DayRiders& d : days)
    list.push_back(JSONWire::Writer().whole("day", d.day).real("riders", d.riders).done());
  return JSONValue::array(std::move(list));
}

TallyMsg readBody(const TallySubject& subject, const FieldReader& f) {
  using Kind = TallySubject::Kind;
  switch (subject.kind) {
    case Kind::course: {
      CourseTally t{subject.map,          subject.course,
                    subject.version,      f.figure("riders"),
                    f.count("keys"),      f.count("rides"),
                    f.count("laps"),      f.count("metres"),
                    f.figure("riders30"), readDays(f.member("days")),
                    f.count("issued")};
      return {t};
    }
    case Kind::map: {
      MapTally t(subject.map, f.count("issued"));
      t.courses = f.count("courses");
      t.riders = f.figure("riders");
      t.keys = f.count("keys");
      t.rides = f.count("rides");
      t.laps = f.count("laps");
      t.metres = f.count("metres");
      t.riders30 = f.figure("riders30");
      if (const JSONValue* r = f.json.asObject()->find("ratings"); r && !r->isNull())
        t.ratings = readRatings(*r);
      return {t};
    }
    case Kind::rider:
      return {RiderTally{subject.rider, f.count("races"), f.count("wins"), f.count("podiums"),
                         f.count("issued")}};
    case Kind::day:
      return {DayTally{subject.day, f.r.optionalText("prev"), f.root("root"), f.count("records"),
                       f.root("totals"), f.count("tallies"), f.count("issued")}};
    case Kind::attest:
      return {AttestTally{subject.day, subject.signer, f.r.text("of"), f.r.flag("agrees"), f.root("root"),
                          f.count("records"), f.root("totals"), f.count("issued")}};
  }
  throw MapDecodeError("subject", "has no kind");
}

}  // namespace

std::string TallySubject::description() const {
  switch (kind) {
    case Kind::course:
      return std::string(coursePrefix) + map + ":" + course + ":" + version;
    case Kind::map:
      return std::string(mapPrefix) + map;
    case Kind::rider:
      return std::string(riderPrefix) + rider;
    case Kind::day:
      return std::string(dayPrefix) + LedgerDay::name(day);
    case Kind::attest:
      return std::string(attestPrefix) + LedgerDay::name(day) + ":" + signer;
  }
  return {};
}

std::optional<TallySubject> TallySubject::parse(std::string_view text) {
  TallySubject s;
  if (auto rest = after(text, coursePrefix)) {
    // The course key is joined without escaping: the version and the course
    // name hold no ":", so the map takes what is left.
    const auto last = rest->rfind(':');
    if (last == std::string_view::npos || last == 0) return std::nullopt;
    const auto middle = rest->rfind(':', last - 1);
    if (middle == std::string_view::npos) return std::nullopt;
    s.kind = Kind::course;
    s.map = rest->substr(0, middle);
    s.course = rest->substr(middle + 1, last - middle - 1);
    s.version = rest->substr(last + 1);
    if (s.map.empty() || s.course.empty() || s.version.empty()) return std::nullopt;
    return s;
  }
  if (auto rest = after(text, mapPrefix)) {
    if (rest->empty()) return std::nullopt;
    s.kind = Kind::map;
    s.map = *rest;
    return s;
  }
  if (auto rest = after(text, riderPrefix)) {
    if (!isHex(*rest, 16)) return std::nullopt;
    s.kind = Kind::rider;
    s.rider = *rest;
    return s;
  }
  if (auto rest = after(text, dayPrefix)) {
    const auto day = LedgerDay::parse(*rest);
    if (!day) return std::nullopt;
    s.kind = Kind::day;
    s.day = *day;
    return s;
  }
  if (auto rest = after(text, attestPrefix)) {
    if (rest->size() != 27 || (*rest)[10] != ':') return std::nullopt;
    const auto day = LedgerDay::parse(rest->substr(0, 10));
    if (!day || !isHex(rest->substr(11), 16)) return std::nullopt;
    s.kind = Kind::attest;
    s.day = *day;
    s.signer = rest->substr(11);
    return s;
  }
  return std::nullopt;
}

TallySubject TallyMsg::subject() const {
  TallySubject s;
  using Kind = TallySubject::Kind;
  if (const auto* t = as<CourseTally>()) {
    s.kind = Kind::course;
    s.map = t->map;
    s.course = t->course;
    s.version = t->version;
  } else if (const auto* t = as<MapTally>()) {
    s.kind = Kind::map;
    s.map = t->map;
  } else if (const auto* t = as<RiderTally>()) {
    s.kind = Kind::rider;
    s.rider = t->rider;
  } else if (const auto* t = as<DayTally>()) {
    s.kind = Kind::day;
    s.day = t->day;
  } else if (const auto* t = as<AttestTally>()) {
    s.kind = Kind::attest;
    s.day = t->day;
    s.signer = t->signer;
  }
  return s;
}

std::int64_t TallyMsg::issued() const {
  return std::visit([](const auto& t) { return t.issued; }, body);
}

JSONValue TallyMsg::wire() const {
  JSONWire::Writer w;
  w.text("subject", subject().description()).whole("issued", issued());
  JSONObject extra;
  if (const auto* t = as<CourseTally>()) {
    w.real("riders", t->riders).whole("keys", t->keys).whole("rides", t->rides).whole("laps", t->laps);
    w.whole("metres", t->metres).real("riders30", t->riders30);
    extra.set("days", daysJSON(t->days));
  } else if (const auto* t = as<MapTally>()) {
    w.whole("courses", t->courses).real("riders", t->riders).whole("keys", t->keys).whole("rides", t->rides);
    w.whole("laps", t->laps).whole("metres", t->metres).real("riders30", t->riders30);
    if (t->ratings) extra.set("ratings", ratingsJSON(*t->ratings));
  } else if (const auto* t = as<RiderTally>()) {
    w.whole("races", t->races).whole("wins", t->wins).whole("podiums", t->podiums);
  } else if (const auto* t = as<DayTally>()) {
    w.text("prev", t->prev).text("root", t->root).whole("records", t->records).text("totals", t->totals);
    w.whole("tallies", t->tallies);
  } else if (const auto* t = as<AttestTally>()) {
    w.text("of", t->of).flag("agrees", t->agrees).text("root", t->root).whole("records", t->records);
    w.text("totals", t->totals);
  }
  JSONObject o = *w.done().asObject();
  for (const auto& m : extra.members()) o.set(m.key, m.value);
  return JSONValue::object(std::move(o));
}

std::optional<TallyMsg> TallyMsg::from(ByteView bytes) {
  if (bytes.size() > maxBody) return std::nullopt;
  try {
    const JSONValue json = JSONValue::parse(bytes);
    const FieldReader f{json};
    const auto subject = TallySubject::parse(f.r.text("subject"));
    if (!subject) return std::nullopt;
    return readBody(*subject, f);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace tavik
