#include "TavikCore/Race/RaceLog.h"

#include <algorithm>
#include <cmath>

#include "TavikCore/Race/RaceRankings.h"
#include "TavikCore/Settings/Format.h"
#include "TavikCore/Settings/Localizer.h"
#include "TavikFoundation/JSON/JSONFields.h"

namespace tavik {

JSONValue RaceLog::json() const {
  JSONArray entries;
  for (const auto& s : seconds) {
    JSONObjectBuilder e;
    e.set("t", JSONValue::number(s.t));
    e.set("at", JSONValue::number(s.at));
    e.set("matches", JSONValue::number(s.matches));
    e.set("drafting", JSONValue::boolean(s.drafting));
    e.set("front", JSONValue::boolean(s.front));
    e.set("group", JSONValue::number(static_cast<double>(s.group)));
    e.set("lead", JSONValue::number(static_cast<double>(s.lead)));
    if (s.gapAhead) e.set("gapAhead", JSONValue::number(*s.gapAhead));
    entries.push_back(e.value());
  }
  return JSONValue::object({{"seconds", JSONValue::array(std::move(entries))}});
}

RaceLog RaceLog::read(const JSONValue& json, const std::string& path) {
  JSONFields fields(json, path);
  RaceLog log;
  log.seconds = fields.list("seconds", [](const JSONValue& v, const std::string& at) {
    JSONFields e(v, at);
    Second s;
    s.t = e.number("t");
    s.at = e.number("at");
    s.matches = e.number("matches");
    s.drafting = JSONValue::boolean(e.need("drafting"), e.at("drafting"));
    s.front = JSONValue::boolean(e.need("front"), e.at("front"));
    s.group = e.integer("group");
    s.lead = e.integer("lead");
    if (const JSONValue* gap = e.find("gapAhead")) s.gapAhead = JSONValue::number(*gap, e.at("gapAhead"));
    return s;
  });
  return log;
}

namespace {

using Line = RaceStory::Line;

std::string km(double metres) {
  return tr("%@ km", "A distance in kilometres: %@ is the number (12.5).", Format::number(metres / 1000, 1));
}

std::int64_t percent(double share) {
  return static_cast<std::int64_t>(std::round(share * 100));
}

template <class Pred>
std::size_t countIf(const std::vector<RaceLog::Second>& s, Pred pred) {
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), pred));
}

const RaceLog::Second* splitOf(const std::vector<RaceLog::Second>& s) {
  std::size_t run = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    run = s[i].gapAhead && *s[i].gapAhead > 3.0 ? run + 1 : 0;
    if (run == 45) return &s[i - 44];
  }
  return nullptr;
}

std::optional<Line> frontLine(const std::vector<RaceLog::Second>& s) {
  const std::size_t total = countIf(s, [](auto& e) { return e.front; });
  const std::size_t window = std::min<std::size_t>(s.size(), 600);
  const auto early = static_cast<std::size_t>(std::count_if(
      s.begin(), s.begin() + static_cast<std::ptrdiff_t>(window), [](auto& e) { return e.front; }));
  const std::string symbol = "figure.outdoor.cycle";
  if (early >= 120)
    return Line{symbol, tr("You were on the front for %lld of the first %lld minutes.",
                           "The race's story: minutes on the front, then of how many minutes.",
                           static_cast<std::int64_t>(early / 60), static_cast<std::int64_t>(window / 60))};
  if (total < 60) return std::nullopt;
  if (total < 120) return Line{symbol, tr("You did 1 minute on the front.", nullptr)};
  return Line{symbol, tr("You did %lld minutes on the front.",
                         "The race's story: %lld is a number of minutes (2 or more).",
                         static_cast<std::int64_t>(total / 60))};
}

std::optional<Line> matchesLine(const std::vector<RaceLog::Second>& s) {
  std::vector<double> emptied;
  bool empty = false;
  for (const auto& e : s) {
    if (e.matches < 0.1 && !empty) {
      emptied.push_back(e.at);
      empty = true;
    } else if (e.matches > 0.3) {
      empty = false;
    }
  }
  if (emptied.empty()) return std::nullopt;
  if (emptied.size() == 1)
    return Line{
        "flame.fill",
        tr("You emptied your matches once, at %@.",
           "The race's story: %@ is where (12.5 km). 'Matches' are your hard efforts left.", km(emptied[0]))};
  std::string places;
  for (std::size_t i = 0; i < emptied.size() && i < 3; ++i) places += (i ? ", " : "") + km(emptied[i]);
  return Line{"flame.fill", tr("You emptied your matches %lld times (%@).",
                               "The race's story: how many times, then where (4.1 km, 9.8 km).",
                               static_cast<std::int64_t>(emptied.size()), places)};
}

struct Finish {
  const Standing* winner = nullptr;
  std::optional<Line> line;
};

Finish winOf(const std::vector<Standing>& standings) {
  std::vector<const Standing*> finishers;
  for (const auto& s : standings)
    if (s.time) finishers.push_back(&s);
  std::stable_sort(finishers.begin(), finishers.end(), [](auto* x, auto* y) { return *x->time < *y->time; });
  if (finishers.empty()) return {};
  const Standing* w = finishers.front();
  if (finishers.size() >= 2 && *finishers[1]->time - *w->time >= 3.0) {
    const auto gap = static_cast<std::int64_t>(std::round(*finishers[1]->time - *w->time));
    const std::string text =
        w->isYou
            ? tr("You won alone, %lld s clear.", "The race's story: %lld is seconds ahead of the next rider.",
                 gap)
            : tr("%@ won alone, %lld s clear.",
                 "The race's story: a rider's name, then seconds ahead of the next rider.", w->name, gap);
    return {w, Line{"trophy.fill", text}};
  }
  const auto group = static_cast<std::int64_t>(
      std::count_if(finishers.begin(), finishers.end(), [&](auto* f) { return *f->time - *w->time < 2.0; }));
  const std::string text =
      w->isYou ? tr("You won the sprint from a group of %lld.",
                    "The race's story: %lld is how many riders were in the group.", group)
               : tr("%@ won the sprint from a group of %lld.",
                    "The race's story: a rider's name, then how many were in the group.", w->name, group);
  return {w, Line{"trophy.fill", text}};
}

}  // namespace

RaceStory::Telling RaceStory::tell(const RaceLog& log, const std::vector<Standing>& standings,
                                   const std::string& me) {
  const auto& s = log.seconds;
  const double n = static_cast<double>(s.size());
  Telling story;
  if (s.size() < 30) return story;

  const RaceLog::Second* split = splitOf(s);
  if (split) {
    story.lines.push_back(
        {"scissors",
         split->matches < 0.2
             ? tr("The race split at %@ and you were behind it, with your matches gone.",
                  "The race's story on the results: %@ is where (4.2 km). 'Matches' are your hard efforts "
                  "left (the matches gauge).",
                  km(split->at))
             : tr("The race split at %@ and you were behind it.",
                  "The race's story on the results: %@ is where (4.2 km).", km(split->at))});
  } else if (s.size() * 9 / 10 < countIf(s, [](auto& e) { return !e.gapAhead; })) {
    story.lines.push_back({"person.3.fill", tr("You stayed in the front group all race.", nullptr)});
  }
  const double drafting = static_cast<double>(countIf(s, [](auto& e) { return e.drafting; })) / n;
  story.lines.push_back({"wind", tr("You sat in the draft for %lld%% of the race.",
                                    "The race's story: %lld is a percentage.", percent(drafting))});
  if (auto line = frontLine(s)) story.lines.push_back(*line);
  if (auto line = matchesLine(s)) story.lines.push_back(*line);
  const Finish win = winOf(standings);
  if (win.line) story.lines.push_back(*win.line);
  if (auto place = RaceRankings::placesLine(me, standings))
    story.lines.push_back(
        {"flag.checkered", tr("You finished %@.",
                              "The race's story: %@ is your place (2nd of 3 people · 5th of 12).", *place)});

  const double front = static_cast<double>(countIf(s, [](auto& e) { return e.front; })) / n;
  const auto you =
      std::find_if(standings.begin(), standings.end(), [](const Standing& r) { return r.isYou; });
  if (split && split->matches < 0.25) {
    story.tip = tr("Save a match: you were empty when the group went. Sit in for longer before you spend it.",
                   "A tip after a race. 'A match' is a hard effort (the matches gauge); 'sit in' is riding "
                   "in the draft.");
  } else if (front > 0.25) {
    story.tip =
        tr("Sit in more: you were on the front for %lld%% of the race. Let others do some of the work.",
           "A tip after a race: %lld is a percentage. 'Sit in' is riding in the draft behind others.",
           percent(front));
  } else if (drafting < 0.5) {
    story.tip =
        tr("Find a wheel: you were out in the wind for most of it. Ride right behind someone and ease off "
           "until you hold the gap.",
           "A tip after a race. 'Find a wheel' means ride close behind another rider.");
  } else if (you != standings.end() && you->time && win.winner && !win.winner->isYou && you->position <= 5 &&
             *you->time - *win.winner->time < 2.0) {
    story.tip = tr("You were close in the sprint: try going a few seconds earlier, from a wheel, next time.",
                   nullptr);
  } else if (split) {
    story.tip =
        tr("Watch the front when the road changes: splits happen on climbs and after the sprints.", nullptr);
  }
  return story;
}

}  // namespace tavik
