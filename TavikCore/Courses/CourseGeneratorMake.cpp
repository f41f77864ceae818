// The frame of a generated course: seed, warm-up, body, name, cool-down,
// road, and then forks or the fitting to a true-scale map's laps.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "TavikCore/Courses/CourseGeneratorBlocks.h"
#include "TavikCore/Courses/CourseKinds.h"

namespace tavik {

namespace {

using Block = CourseGenerator::Block;
using Kind = Segment::Kind;

template <std::size_t N, std::size_t M>
std::string pickTwo(SeededRNG& rng, const std::array<std::string_view, N>& first, std::string_view joint,
                    const std::array<std::string_view, M>& second) {
  std::string name = pickWord(rng, first);
  name += joint;
  return name + pickWord(rng, second);
}

std::string intervalName(IntervalStyle style) {
  static constexpr std::array<std::string_view, 8> names{"The Honey Pot", "The Red Line",    "The Furnace",
                                                         "The Seesaw",    "Rocket Fuel",     "The Pyramid",
                                                         "The Metronome", "Pins and Needles"};
  return std::string(names[static_cast<std::size_t>(style)]);
}

// A road body's name, drawn after the body.
std::string roadName(CourseType type, SeededRNG& rng) {
  using Words4 = std::array<std::string_view, 4>;
  using Words5 = std::array<std::string_view, 5>;
  using Words8 = std::array<std::string_view, 8>;
  switch (type) {
    case CourseType::flat:
      return pickTwo(rng,
                     Words8{"Saltmarsh", "Fenland", "Brightwater", "Longmere", "Polder", "Causeway",
                            "Sandbank", "Reedbed"},
                     " ", Words4{"Flats", "Straight", "Levels", "Run"});
    case CourseType::rolling:
      return pickTwo(rng,
                     Words8{"Chalk", "Hollow", "Briar", "Kestrel", "Thistle", "Wold", "Bramble", "Linnet"},
                     " ", Words4{"Rollers", "Downs", "Ripples", "Switchback"});
    case CourseType::hilly:
      return "Tour of " +
             pickWord(rng, std::array<std::string_view, 7>{"Ironridge", "Ashcombe", "Ravenmoor", "Carrick",
                                                           "Stonebarrow", "Hawkspur", "Glenfarrow"});
    case CourseType::mountain:
      return pickTwo(
          rng, Words5{"Col de", "Passo", "Alto de", "Puerto de", "Montée de"}, " ",
          Words8{"Brume", "Ventiera", "Sombra", "Cielo", "Fenestrelle", "Calma", "Ferro", "Nuvola"});
    case CourseType::timeTrial:
      return pickTwo(rng, Words4{"Race of Truth", "Against the Clock", "The Long Drag", "Chrono"}, ": ",
                     Words4{"Saltmarsh", "Causeway", "Polder", "Brightwater"});
    case CourseType::crit:
      return pickTwo(rng, Words5{"Neon", "Docklands", "Midnight", "Harbour", "Arcade"}, " ",
                     std::array<std::string_view, 3>{"Crit", "Circuit", "Criterium"});
    case CourseType::granFondo:
      return "Gran Fondo " + pickWord(rng, Words5{"Azzurra", "delle Nuvole", "Ferro", "del Sole", "Brezza"});
    default:
      return pickTwo(rng, Words4{"Café", "Bakery", "Canal", "Riverside"}, " ",
                     std::array<std::string_view, 3>{"Spin", "Loop", "Social"});
  }
}

std::string_view roadSubtitle(CourseType type) {
  switch (type) {
    case CourseType::flat:
      return "Flat · tempo surges";
    case CourseType::rolling:
      return "Rolling · short kickers";
    case CourseType::hilly:
      return "Hilly · repeated climbs";
    case CourseType::mountain:
      return "Mountain · long climbs";
    case CourseType::timeTrial:
      return "Time trial · steady sweet spot";
    case CourseType::crit:
      return "Crit · sprints every lap";
    case CourseType::hillRepeats:
      return "Hill repeats · same climb, again";
    case CourseType::granFondo:
      return "Gran fondo · endurance, a bit of everything";
    default:
      return "Coffee ride · easy, chatty";
  }
}

CourseGenerator::Blocks roadBody(CourseType type, double main, SeededRNG& rng) {
  switch (type) {
    case CourseType::flat:
      return CourseGenerator::flat(main, rng);
    case CourseType::rolling:
      return CourseGenerator::rolling(main, rng);
    case CourseType::hilly:
      return CourseGenerator::hilly(main, rng);
    case CourseType::mountain:
      return CourseGenerator::mountain(main, rng);
    case CourseType::timeTrial:
      return CourseGenerator::timeTrial(main, rng);
    case CourseType::crit:
      return CourseGenerator::crit(main, rng);
    case CourseType::granFondo:
      return CourseGenerator::granFondo(main, rng);
    default:
      return CourseGenerator::recovery(main, rng);
  }
}

// The body with its name and subtitle, shares already scaled for the intensity.
CourseGenerator::Plan body(const CourseRequest& req, double main, SeededRNG& rng) {
  if (req.type == CourseType::intervals) {
    auto plan = CourseGenerator::intervals(req.intervalStyle, main, intervalScale(req.intensity));
    return {std::move(plan.blocks), intervalName(req.intervalStyle), std::move(plan.subtitle)};
  }
  CourseGenerator::Plan out;
  if (req.type == CourseType::hillRepeats) {
    auto named = CourseGenerator::hillRepeats(main, rng);
    out = {std::move(named.blocks), std::move(named.name), {}};
  } else {
    out.blocks = roadBody(req.type, main, rng);
    out.name = roadName(req.type, rng);
  }
  out.subtitle = roadSubtitle(req.type);
  const double k = req.type == CourseType::recovery ? 1.0 : terrainScale(req.intensity);
  for (Block& b : out.blocks) b.pct = std::min(1.25, b.pct * k);
  return out;
}

void warmUpAndDown(CourseGenerator::Plan& plan, double warmup, double cooldown) {
  static constexpr std::array<std::pair<double, double>, 4> rollOut{
      {{0, 0.50}, {0.3, 0.57}, {0.5, 0.63}, {0.6, 0.69}}};
  CourseGenerator::Blocks out;
  out.reserve(plan.blocks.size() + 6);
  for (const auto& [grade, share] : rollOut)
    out.push_back({Kind::warmup, warmup / 4, grade, share, "Neutral roll-out", std::nullopt, std::nullopt});
  out.insert(out.end(), std::make_move_iterator(plan.blocks.begin()),
             std::make_move_iterator(plan.blocks.end()));
  out.push_back({Kind::cooldown, cooldown / 2, -0.8, 0.55, "Cool-down", std::nullopt, std::nullopt});
  out.push_back({Kind::cooldown, cooldown / 2, -0.3, 0.45, "Cool-down", std::nullopt, std::nullopt});
  plan.blocks = std::move(out);
}

// Everything after the hand-over of solo rides.
Course roadCourse(const CourseRequest& req, double ftp, double mass, const RouteDesign& design) {
  SeededRNG gen = CourseGenerator::rng(req);
  CourseGenerator::Plan p = CourseGenerator::plan(req, gen);
  std::vector<Segment> segments;
  segments.reserve(p.blocks.size());
  for (const Block& b : p.blocks) segments.push_back(CourseGenerator::road(b, ftp, mass));
  if (design.isTrueScale()) return CourseGenerator::fitToLaps(p.name, p.subtitle, req, segments, design);
  std::vector<CourseFork> forks;
  if (CourseGenerator::forkTypes().contains(req.type))
    forks = CourseGenerator::makeForks(segments, req, ftp, mass, gen, design);
  return Course(std::move(p.name), std::move(p.subtitle), req, std::move(segments), std::move(forks),
                std::nullopt, UUID::random());
}

}  // namespace

SeededRNG CourseGenerator::rng(const CourseRequest& req) {
  const auto typeIndex = static_cast<std::uint64_t>(req.type);
  const auto styleIndex = static_cast<std::uint64_t>(req.intervalStyle);
  return SeededRNG(req.seed * 31 + typeIndex * 1000003 + styleIndex);
}

CourseGenerator::Plan CourseGenerator::plan(const CourseRequest& req, SeededRNG& rng) {
  // Counted in double and capped at a day, so no stored duration can
  // overflow or ask for an endless plan.
  const double minutes = std::clamp(static_cast<double>(req.durationMin), 15.0, maxDurationMin);
  const double total = minutes * 60;
  const bool isLong = total >= 2400;
  const double warmup = isLong ? 480 : 300;
  const double cooldown = isLong ? 300 : 180;
  const double main = std::max(420.0, total - warmup - cooldown);
  Plan out = body(req, main, rng);
  warmUpAndDown(out, warmup, cooldown);
  return out;
}

Course CourseGenerator::make(const CourseRequest& req, double ftp, double mass) {
  if (req.solo && !req.isLap) return makeSolo(req, *req.solo, ftp, mass);
  return roadCourse(req, ftp, mass, req.design());
}

Course CourseGenerator::make(const CourseRequest& req, double ftp, double mass, const RouteDesign& design) {
  if (req.solo && !req.isLap) return makeSolo(req, *req.solo, ftp, mass);
  return roadCourse(req, ftp, mass, design);
}

}  // namespace tavik
