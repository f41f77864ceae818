#include "TavikCore/Bots/RaceSim.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "TavikCore/Bots/NetBot.h"
#include "TavikCore/Courses/LapBanners.h"
#include "TavikCore/Library/MapLibrary.h"
#include "TavikCore/Race/EventCalendar.h"
#include "TavikCore/Race/RaceScoring.h"
#include "TavikCore/Racing/LaneDraft.h"
#include "TavikCore/Racing/WPrimeBalance.h"
#include "TavikFoundation/Bytes/Base64.h"
#include "TavikNet/Transport/MemorySwitch.h"
#include "TavikWire/Messages/TavikNetwork.h"

namespace tavik {
namespace {

constexpr double firstDate = 1'800'000'000;
constexpr double personCapacity = 20'000;  // joules of W'
constexpr double bikeKg = 9;
constexpr double groupGap = 1.5;

// Signing identities drawn from the run's seed, so a seed gives the same riders.
struct IdentityDraw {
  std::uint64_t state;
  explicit IdentityDraw(std::uint64_t seed) : state(seed * 0x2545F4914F6CDD1DULL + SeededRNG::golden) {}
  Identity next() {
    Identity::Seed key{};
    for (std::uint8_t& byte : key) {
      state += SeededRNG::golden;
      std::uint64_t z = state;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
      byte = static_cast<std::uint8_t>(z ^ (z >> 31));
    }
    return Identity(key, 0);
  }
};

struct P {
  RaceSim::Person spec;
  Bytes key;
  LapRider rider;
  WPrimeBalance wbal;
  std::int64_t lane = 0;
  std::vector<CrossingMsg> crossings;
  std::optional<double> finish;
  double alone = 0;
};

double reservePercent(const NetBot& bot) {
  const WPrimeBalance& w = bot.brain().wbal;
  const double ratio = w.capacity > 0 ? w.balance / w.capacity : 0;
  return ratio <= 0 ? 0 : std::min(100.0, 100 * ratio);
}

std::string firstName(const NetBot& bot) {
  return bot.cast() ? bot.cast()->first : "?";
}

std::string tacticName(const NetBot& bot) {
  return bot.tactic() ? std::string(rawValue(*bot.tactic())) : "-";
}

// The window of race time "a-b" in TAVIK_SIM_DETAIL, when it names one.
std::optional<std::pair<double, double>> detailWindow() {
  const char* value = std::getenv("TAVIK_SIM_DETAIL");
  if (!value) return std::nullopt;
  std::vector<double> numbers;
  std::string text(value);
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('-', start), text.size());
    const std::string piece = text.substr(start, end - start);
    if (!piece.empty()) {
      char* rest = nullptr;
      const double number = std::strtod(piece.c_str(), &rest);
      if (rest && *rest == '\0' && rest != piece.c_str()) numbers.push_back(number);
    }
    start = end + 1;
  }
  if (numbers.size() != 2) return std::nullopt;
  return std::pair{numbers[0], numbers[1]};
}

class Run {
 public:
  Run(const std::string& map, RideMode mode, double km, RiderCategory category, std::uint64_t seed, double dt,
      const RaceSim::Trace& trace)
      : mode_(mode), dt_(dt), trace_(trace), draw_(seed) {
    date_ = firstDate + static_cast<double>(seed % 100'000) * 1800;
    event_ = EventCalendar::race(mode, map, km, date_);
    if (RideModes::isRace(event_.mode) && event_.mode != RideMode::chase && !event_.isPrivate) {
      event_.category = category;
    }
    const std::optional<RouteDesign> design = event_.design();
    lap_ = MapLap::of(design ? *design : MapLibrary::all().front());
    distance_ = event_.raceDistance().value_or(20'000);
    raceKey_ = event_.race64();
    net_ = MemorySwitch::make(0.02, 0, 0, seed);
    queue_ = NodeQueue::inlineQueue();
    if (trace_) window_ = detailWindow();
  }

  void makeBots(std::int64_t count) {
    const std::vector<FieldFill::Slot> slots = FieldFill::slots(event_);
    const auto taken =
        std::min<std::size_t>(slots.size(), static_cast<std::size_t>(std::max<std::int64_t>(0, count)));
    for (std::size_t i = 0; i < taken; ++i) makeBot(slots[i]);
  }

  void placePeople(const std::vector<RaceSim::Person>& people) {
    const std::optional<RiderCategory> pen =
        event_.category ? event_.category
                        : (event_.mode == RideMode::chase ? std::optional(RiderCategory::c) : std::nullopt);
    for (const RaceSim::Person& person : people) {
      const Identity id = draw_.next();
      P p;
      p.spec = person;
      p.key = id.publicKey();
      const EventSpec::Spot spot = EventSpec::penSpot(lap_->length(), pen, hex(p.key));
      p.rider.s = spot.s;
      p.rider.lap = -1;
      p.lane = spot.lane;
      p.wbal = WPrimeBalance(person.wkg * person.massKg, personCapacity);
      people_.push_back(std::move(p));
    }
  }

  RaceSim::Report race() {
    const double limit = date_ + distance_ / 5 + 600;
    t_ = date_ - 5;
    while (t_ < limit) {
      if (step()) break;
    }
    return report();
  }

 private:
  void makeBot(const FieldFill::Slot& slot) {
    const Identity id = draw_.next();
    const BotRecord record = NetBot::fillRecord(slot, id);
    const NetBot::Fill fill{event_, slot};
    const PeerCard card =
        NetBot::card(record, id, slot.wkg, "SIM", std::string(TavikNetwork::test), std::nullopt, fill);
    PeerNode::Config config;
    config.network = std::string(TavikNetwork::test);
    config.useDHT = false;
    config.useLAN = false;
    config.autoTick = false;
    config.powBits = 0;
    try {
      // One inline queue for every node: the run stays on the caller's thread.
      auto node = PeerNode::make(id, card, config, net_->makeTransport(MemorySwitch::NAT::open, false, false),
                                 queue_);
      bots_.push_back(
          std::make_unique<NetBot>(record, id, node, slot.wkg, event_.mapID, card, date_ - 5, fill));
    } catch (const std::exception&) {
      // A node that can't be made leaves its slot empty; the identity is used up all the same.
    }
  }

  double personProgress(const P& p) const {
    return static_cast<double>(p.rider.lap) * lap_->length() + lap_->mainEquivalent(p.rider.line, p.rider.s);
  }
  static double botProgress(const NetBot& bot) {
    return static_cast<double>(bot.rider().lap) * bot.lap().length() +
           bot.lap().mainEquivalent(bot.rider().line, bot.rider().s);
  }

  FieldRider personField(const P& p, double r) const {
    FieldRider f;
    f.key = p.key;
    f.line = p.rider.line;
    f.s = p.rider.s;
    f.lane = p.lane;
    f.across = static_cast<float>(static_cast<double>(p.lane) * 1.6);
    f.speed = p.rider.speed;
    f.race = raceKey_;
    f.inPen = r < 0;
    f.isPerson = true;
    f.progress = personProgress(p);
    f.finished = p.finish.has_value();
    return f;
  }

  std::vector<Entrant> entrants() const {
    std::vector<Entrant> out;
    for (const auto& bot : bots_) {
      Entrant e;
      e.id = bot->keyHex();
      e.name = bot->record().name;
      e.flag = bot->record().flag;
      e.category = std::string(1, RiderCategories::letter(bot->category()));
      e.isBot = true;
      e.progress = botProgress(*bot);
      if (const auto found = crossings_.find(bot->keyHex()); found != crossings_.end())
        e.crossings = found->second;
      out.push_back(std::move(e));
    }
    for (const P& p : people_) {
      Entrant e;
      e.id = hex(p.key);
      e.name = p.spec.name;
      e.category = std::string(1, RiderCategories::letter(event_.category.value_or(RiderCategory::c)));
      e.progress = personProgress(p);
      e.crossings = p.crossings;
      out.push_back(std::move(e));
    }
    return out;
  }

  // One step; true when everybody is done.
  bool step() {
    field_.clear();
    for (const auto& bot : bots_) {
      if (!bot->retired()) field_.push_back(bot->asField());
    }
    t_ += dt_;
    const double r = t_ - date_;
    for (const P& p : people_) field_.push_back(personField(p, r));
    if (t_ >= lastStandings_ + 1.0) {
      standings_ = RaceScoring::standings(event_, entrants(), r);
      lastStandings_ = t_;
    }
    for (const auto& bot : bots_) stepBot(*bot);
    if (trace_) {
      detailLine(r);
      minuteLine(r);
    }
    if (r < 0) return false;
    if (r < 1.5 * dt_) {
      for (P& p : people_) {
        p.rider = LapRider{};
      }
    }
    for (P& p : people_) {
      if (!p.finish) move(p, r);
    }
    const bool botsDone = std::all_of(bots_.begin(), bots_.end(), [](const auto& bot) {
      return bot->finishTime() || bot->eliminatedOnLap() || bot->retired();
    });
    return botsDone &&
           std::all_of(people_.begin(), people_.end(), [](const P& p) { return p.finish.has_value(); });
  }

  void stepBot(NetBot& bot) {
    std::vector<CrossingMsg> made = bot.step(dt_, t_, field_, standings_);
    auto& list = crossings_[bot.keyHex()];
    list.insert(list.end(), made.begin(), made.end());
    if (!bot.tactic()) return;
    const auto last = lastTactic_.find(bot.key());
    if (last != lastTactic_.end() && last->second == *bot.tactic()) return;
    lastTactic_[bot.key()] = *bot.tactic();
    ++tactics_[*bot.tactic()];
  }

  void move(P& p, double r) {
    const double ftp = p.spec.wkg * p.spec.massKg;
    const double m = p.spec.massKg + bikeKg;
    const double v = p.rider.speed;
    const double g = lap_->grade(p.rider.line, p.rider.s);
    const double before = personProgress(p);

    std::vector<const FieldRider*> others;
    const FieldRider* wheel = nullptr;
    double wheelGap = 0;
    for (const FieldRider& f : field_) {
      if (f.key == p.key || f.line != p.rider.line || f.inPen || f.finished) continue;
      others.push_back(&f);
      const double gap = f.s - p.rider.s;
      if (gap > 1 && gap < 40 && (!wheel || gap < wheelGap)) {
        wheel = &f;
        wheelGap = gap;
      }
    }
    if (wheel) p.lane = wheel->lane;
    double drag = 1;
    if (RideModes::drafting(mode_)) {
      std::vector<LaneDraft::Position> positions;
      for (const FieldRider* f : others) positions.push_back({f->s, static_cast<int>(f->lane)});
      drag = LaneDraft::drag(p.rider.s, static_cast<int>(p.lane), positions, 0, lap_->length());
    }
    const double factor = g > 0 ? 0.88 + 0.02 * std::min(8.0, g) : std::max(0.6, 0.88 + 0.05 * g);
    double power = factor * ftp;
    const double reserve = p.wbal.capacity > 0 ? p.wbal.balance / p.wbal.capacity : 0;
    if (wheel) {
      const double vt = wheel->speed + std::clamp((wheelGap - 2.5) * 0.18, -0.8, 1.6);
      const double V = std::max(1.0, vt);
      const double a = std::atan(g / 100);
      const double need = (0.196 * drag * V * V + m * 9.81 * (std::sin(a) + 0.004 * std::cos(a))) * V / 0.97 +
                          std::max(0.0, V - v) * m * 0.7 * std::max(3.0, v) / 0.97;
      const double cap = reserve > 0.2 ? 1.3 * ftp : 1.02 * ftp;
      power = std::min(cap, std::max(need, 0.45 * ftp));
    }
    if (r < 20) power = std::max(power, 1.1 * ftp);
    if (distance_ - before < p.spec.sprintFrom) power = 1.9 * ftp;
    if (reserve < 0.03) power = std::min(power, 0.95 * ftp);
    p.wbal.update(power, dt_);

    const double from = lap_->mainEquivalent(p.rider.line, p.rider.s);
    const bool lapped = p.rider.step(*lap_, power, m, dt_, drag, 1);
    if (lapped) p.crossings.push_back({raceKey_, CrossingMsg::Kind::lap, p.rider.lap, p.rider.lap, r});
    const double to = lap_->mainEquivalent(p.rider.line, p.rider.s);
    for (const LapBanners::Crossing& banner :
         LapBanners::crossed(*lap_, from, to, lapped, p.rider.line < 0, p.rider.lap)) {
      const auto kind = banner.segment.kind == RaceSegment::Kind::sprint ? CrossingMsg::Kind::sprint
                                                                         : CrossingMsg::Kind::kom;
      p.crossings.push_back({raceKey_, kind, banner.segment.id, banner.lap, r});
    }
    const double after = personProgress(p);
    if (after >= distance_) {
      p.finish = r;
      p.crossings.push_back({raceKey_, CrossingMsg::Kind::finish, 0, p.rider.lap, r});
    }
    const double near = 2 * std::max(5.0, p.rider.speed);
    const bool company = std::any_of(field_.begin(), field_.end(), [&](const FieldRider& f) {
      return f.key != p.key && !f.inPen && !f.finished && std::abs(f.progress - after) < near;
    });
    if (!company) p.alone += dt_;
  }

  void detailLine(double r) {
    if (!window_ || !(window_->first < r && r < window_->second)) return;
    const auto period = static_cast<std::int64_t>(10 / dt_);
    if (period <= 0 || static_cast<std::int64_t>(r / dt_) % period != 0) return;
    double leader = 0;
    for (const FieldRider& f : field_) leader = std::max(leader, f.progress);
    std::vector<const NetBot*> order;
    for (const auto& bot : bots_) order.push_back(bot.get());
    std::stable_sort(order.begin(), order.end(),
                     [](const NetBot* a, const NetBot* b) { return botProgress(*a) > botProgress(*b); });
    std::string line = "t" + std::to_string(static_cast<std::int64_t>(r)) + " ";
    for (std::size_t i = 0; i < order.size(); ++i) {
      const NetBot& bot = *order[i];
      char text[256];
      std::snprintf(text, sizeof text, "%s %s -%.0fm %.1f %.2f r%.0f", firstName(bot).c_str(),
                    tacticName(bot).c_str(), leader - botProgress(bot), bot.rider().speed,
                    bot.power() / std::max(1.0, bot.wkg() * bot.bodyMass()), reservePercent(bot));
      if (i > 0) line += " | ";
      line += text;
    }
    trace_(line);
  }

  void minuteLine(double r) {
    const auto period = static_cast<std::int64_t>(60 / dt_);
    if (!(r > 0) || period <= 0 || static_cast<std::int64_t>(r / dt_) % period != 0) return;
    std::vector<RaceRead::Rider> riders;
    for (const FieldRider& f : field_) {
      if (!f.inPen && !f.finished) riders.push_back({f.key, f.progress, f.speed, false, false});
    }
    const std::vector<RaceRead::Group> groups = RaceRead::groups(riders, groupGap);
    const double leader = groups.empty() ? 0 : groups.front().riders.front().progress;
    std::string groupTexts;
    for (const RaceRead::Group& group : groups) {
      if (!groupTexts.empty()) groupTexts += ' ';
      const auto behind =
          static_cast<std::int64_t>((leader - group.riders.front().progress) / std::max(5.0, group.speed()));
      groupTexts += std::to_string(group.riders.size()) + "@" + std::to_string(behind) + "s";
    }
    std::string botTexts;
    for (const auto& bot : bots_) {
      if (bot->activity() != BotActivity::racing) continue;
      if (!botTexts.empty()) botTexts += ' ';
      botTexts += firstName(*bot) + ":" + tacticName(*bot) + "/" +
                  std::to_string(static_cast<std::int64_t>(reservePercent(*bot)));
    }
    trace_(std::to_string(static_cast<std::int64_t>(r / 60)) + " min, " +
           std::to_string(static_cast<std::int64_t>(leader)) + " m: groups " + groupTexts + " \u00B7 " +
           botTexts);
  }

  RaceSim::Report report() const {
    const double T = t_ - date_;
    const std::vector<Standing> standings = RaceScoring::standings(event_, entrants(), T);
    RaceSim::Report out;
    for (const Standing& standing : standings) {
      RaceSim::Finisher f;
      f.name = standing.name;
      f.isPerson = !standing.isBot;
      f.time = standing.time;
      f.place = standing.position;
      for (const auto& bot : bots_) {
        if (bot->keyHex() != standing.id) continue;
        f.wkg = bot->wkg();
        f.archetype = BotArchetypes::of(bot->traits());
      }
      for (const P& p : people_) {
        if (hex(p.key) == standing.id) f.wkg = p.spec.wkg;
      }
      out.finishers.push_back(std::move(f));
    }
    std::vector<double> times;
    for (const Standing& standing : standings) {
      if (standing.time) times.push_back(*standing.time);
    }
    std::sort(times.begin(), times.end());
    if (!times.empty()) {
      out.finishGroups = 1;
      for (std::size_t i = 1; i < times.size(); ++i) {
        if (times[i] - times[i - 1] > 2.0) ++out.finishGroups;
      }
    }
    out.wonAlone = times.size() >= 2 && times[1] - times[0] >= 3.0;
    const NetBot* strongest = nullptr;
    for (const auto& bot : bots_) {
      if (!strongest || bot->wkg() > strongest->wkg()) strongest = bot.get();
    }
    if (standings.empty() || !strongest) {
      out.strongestWon = standings.empty() && !strongest;
    } else {
      out.strongestWon = standings.front().id == strongest->keyHex();
    }
    for (const P& p : people_) out.aloneSeconds[p.spec.name] = p.alone;
    out.seconds = T;
    out.tactics = tactics_;
    return out;
  }

  RideMode mode_;
  double dt_;
  const RaceSim::Trace& trace_;
  IdentityDraw draw_;
  double date_ = 0;
  EventSpec event_;
  std::shared_ptr<const MapLap> lap_;
  double distance_ = 0;
  std::uint64_t raceKey_ = 0;
  std::shared_ptr<MemorySwitch> net_;
  std::shared_ptr<NodeQueue> queue_;
  std::optional<std::pair<double, double>> window_;
  std::vector<std::unique_ptr<NetBot>> bots_;
  std::vector<P> people_;
  std::vector<FieldRider> field_;
  std::vector<Standing> standings_;
  std::map<std::string, std::vector<CrossingMsg>> crossings_;
  std::map<RaceTactic, std::int64_t> tactics_;
  std::map<Bytes, RaceTactic> lastTactic_;
  double t_ = 0;
  double lastStandings_ = -1e9;
};

}  // namespace

RaceSim::Report RaceSim::run(const std::string& map, RideMode mode, double km, RiderCategory category,
                             std::uint64_t seed, std::int64_t bots, const std::vector<Person>& people,
                             double dt, const Trace& trace) {
  // A step of zero or less, or no number at all, would never move the clock on.
  if (!(dt > 0) || !std::isfinite(dt))
    throw BadStep("the simulated step must be a positive number of seconds");
  if (trace && dt > 60) throw BadStep("a traced run steps at most 60 s at a time");
  Run run(map, mode, km, category, seed, dt, trace);
  run.makeBots(bots);
  run.placePeople(people);
  return run.race();
}

}  // namespace tavik
