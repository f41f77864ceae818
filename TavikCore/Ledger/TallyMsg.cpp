#include "TavikCore/Ledger/TallyMsg.h"

#include <algorithm>
#include <cmath>

#include "TavikCore/Ledger/LedgerTally.h"
#include "TavikFoundation/JSON/MapDecodeError.h"
#include "TavikFoundation/Text/AsciiText.h"
#include "TavikWire/Messages/JSONWire.h"

namespace tavik {
namespace {

[[noreturn]] void refuse(std::string_view key) {
  throw MapDecodeError(std::string(key), "is out of range");
}

bool isCount(std::int64_t n) {
  return n >= 0 && n <= TallyMsg::maxCount;
}

bool isAmount(double x) {
  return std::isfinite(x) && x >= 0 && x < static_cast<double>(TallyMsg::maxCount);
}

// Every key a tally message may carry, type-checked whatever the kind; a
// null counts as absent. The kind then takes what it needs, in bounds.
struct TallyWire {
  std::optional<std::int64_t> issued, keys, rides, laps, metres, courses, races, wins, podiums, records,
      tallies;
  std::optional<double> riders, riders30;
  std::optional<std::vector<DayRiders>> days;
  std::optional<RatingFigures> ratings;
  std::optional<std::string> prev, root, totals, of;
  std::optional<bool> agrees;

  explicit TallyWire(const JSONValue& json) {
    const JSONWire::Reader r(json);
    for (auto [key, field] : {std::pair{"issued", &issued},
                              {"keys", &keys},
                              {"rides", &rides},
                              {"laps", &laps},
                              {"metres", &metres},
                              {"courses", &courses},
                              {"races", &races},
                              {"wins", &wins},
                              {"podiums", &podiums},
                              {"records", &records},
                              {"tallies", &tallies}})
      *field = r.optionalWhole(key);
    riders = r.optionalReal("riders");
    riders30 = r.optionalReal("riders30");
    for (auto [key, field] : {std::pair{"prev", &prev}, {"root", &root}, {"totals", &totals}, {"of", &of}})
      *field = r.optionalText(key);
    agrees = r.optionalFlag("agrees");
    const JSONObject& o = *json.asObject();
    if (const JSONValue* v = o.find("days"); v && !v->isNull()) days = readDays(*v);
    if (const JSONValue* v = o.find("ratings"); v && !v->isNull()) ratings = readRatings(*v);
  }

  static std::vector<DayRiders> readDays(const JSONValue& list) {
    return JSONValue::list(list, "days", [](const JSONValue& v, const std::string& at) {
      const JSONArray& pair = JSONValue::array(v, at);
      if (pair.size() < 2) throw MapDecodeError(at, "needs a day and riders");
      return DayRiders{JSONValue::signed64(pair[0], at), JSONValue::number(pair[1], at)};
    });
  }

  static RatingFigures readRatings(const JSONValue& json) {
    const JSONWire::Reader r(json);
    const JSONValue* stars = json.asObject()->find("stars");
    if (!stars || stars->isNull()) throw MapDecodeError("stars", "is missing");
    return {
        r.real("mean"),
        r.real("score"),
        r.whole("count"),
        r.real("weight"),
        JSONValue::list(*stars, "stars",
                        [](const JSONValue& v, const std::string& at) { return JSONValue::signed64(v, at); }),
        r.whole("rides")};
  }

  template <class T>
  static const T& need(const std::optional<T>& field, std::string_view key) {
    if (!field) throw MapDecodeError(std::string(key), "is missing");
    return *field;
  }
  static std::int64_t count(const std::optional<std::int64_t>& field, std::string_view key) {
    const std::int64_t n = need(field, key);
    if (!isCount(n)) refuse(key);
    return n;
  }
  static double amount(const std::optional<double>& field, std::string_view key) {
    const double x = need(field, key);
    if (!isAmount(x)) refuse(key);
    return x;
  }
  static std::string hexText(const std::optional<std::string>& field, std::size_t digits,
                             std::string_view key) {
    const std::string& text = need(field, key);
    if (!isLowerHex(text, digits)) refuse(key);
    return text;
  }

  std::vector<DayRiders> checkedDays() const {
    const std::vector<DayRiders>& list = need(days, "days");
    if (list.size() > TallyMsg::maxDays) refuse("days");
    for (const DayRiders& d : list)
      if (d.day < 0 || d.day > TallyMsg::maxDay || !isAmount(d.riders)) refuse("days");
    return list;
  }

  std::optional<RatingFigures> checkedRatings() const {
    if (!ratings) return std::nullopt;
    const RatingFigures& f = *ratings;
    const bool starsFit = f.stars.size() == 5 && std::all_of(f.stars.begin(), f.stars.end(), isCount);
    const auto isStars = [](double v) { return v >= 0 && v <= 5; };
    if (!starsFit || !isCount(f.count) || !isCount(f.rides) || !isAmount(f.weight) || !isStars(f.mean) ||
        !isStars(f.score))
      refuse("ratings");
    return f;
  }

  TallyMsg read(const TallySubject& s) const {
    const std::int64_t at = need(issued, "issued");
    if (at < 0 || at > TallyMsg::maxIssued) refuse("issued");
    using Kind = TallySubject::Kind;
    switch (s.kind) {
      case Kind::course:
        return {CourseTally{s.map, s.course, s.version, amount(riders, "riders"), count(keys, "keys"),
                            count(rides, "rides"), count(laps, "laps"), count(metres, "metres"),
                            amount(riders30, "riders30"), checkedDays(), at}};
      case Kind::map: {
        MapTally t(s.map, at);
        t.courses = count(courses, "courses");
        t.riders = amount(riders, "riders");
        t.keys = count(keys, "keys");
        t.rides = count(rides, "rides");
        t.laps = count(laps, "laps");
        t.metres = count(metres, "metres");
        t.riders30 = amount(riders30, "riders30");
        t.ratings = checkedRatings();
        return {t};
      }
      case Kind::rider: {
        RiderTally t{s.rider, count(races, "races"), count(wins, "wins"), count(podiums, "podiums"), at};
        if (t.wins > t.podiums || t.podiums > t.races) refuse("podiums");
        return {t};
      }
      case Kind::day: {
        std::optional<std::string> link;
        if (prev) link = hexText(prev, 16, "prev");
        return {DayTally{s.day, link, hexText(root, 64, "root"), count(records, "records"),
                         hexText(totals, 64, "totals"), count(tallies, "tallies"), at}};
      }
      case Kind::attest:
        return {AttestTally{s.day, s.signer, hexText(of, 16, "of"), need(agrees, "agrees"),
                            hexText(root, 64, "root"), count(records, "records"),
                            hexText(totals, 64, "totals"), at}};
    }
    refuse("subject");
  }
};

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
    list.push_back(JSONValue::array({JSONValue::signedInteger(d.day), JSONValue::number(d.riders)}));
  return JSONValue::array(std::move(list));
}

}  // namespace

RatingFigures RatingFigures::of(const RatingTally::Figures& f) {
  return {LedgerTally::twoDecimals(f.mean()),
          LedgerTally::twoDecimals(f.score()),
          f.count,
          LedgerTally::twoDecimals(f.weight),
          f.stars,
          f.rides};
}

TallySubject TallyMsg::subject() const {
  if (const auto* t = as<CourseTally>()) return TallySubject::ofCourse(t->map, t->course, t->version);
  if (const auto* t = as<MapTally>()) return TallySubject::ofMap(t->map);
  if (const auto* t = as<RiderTally>()) return TallySubject::ofRider(t->rider);
  if (const auto* t = as<DayTally>()) return TallySubject::ofDay(t->day);
  const auto& a = std::get<AttestTally>(body);
  return TallySubject::ofAttest(a.day, a.signer);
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

Bytes TallyMsg::encoded() const {
  return JSONWire::encode(*this);
}

std::optional<TallyMsg> TallyMsg::from(ByteView bytes) {
  if (bytes.size() > maxBody) return std::nullopt;
  try {
    const JSONValue json = JSONValue::parse(bytes);
    const TallyWire wire(json);
    const auto subject = TallySubject::parse(JSONWire::Reader(json).text("subject"));
    if (!subject) return std::nullopt;
    return wire.read(*subject);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace tavik
