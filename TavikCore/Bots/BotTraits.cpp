#include "TavikCore/Bots/BotTraits.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>
#include <algorithm>
#include <cmath>

#include "TavikCore/Bots/BotBrain.h"
#include "TavikCore/Racing/StableHash.h"
#include "TavikCore/Settings/Localizer.h"

namespace tavik {
namespace {

double unit(double x) {
  return x <= 0 ? 0 : std::min(x, 1.0);
}

constexpr std::array<const char*, 6> traitKeys{"aggression", "patience", "nerve",
                                               "workRate",   "grudge",   "craft"};

std::array<double*, 6> fields(BotTraits& t) {
  return {&t.aggression, &t.patience, &t.nerve, &t.workRate, &t.grudge, &t.craft};
}
std::array<double, 6> values(const BotTraits& t) {
  return {t.aggression, t.patience, t.nerve, t.workRate, t.grudge, t.craft};
}

struct Centres {
  double aggression, patience, nerve, workRate;
};

Centres centresOf(BotStyle style) {
  switch (style) {
    case BotStyle::climber:
      return {0.55, 0.6, 0.6, 0.4};
    case BotStyle::sprinter:
      return {0.35, 0.75, 0.7, 0.25};
    case BotStyle::rouleur:
      return {0.4, 0.55, 0.55, 0.75};
    case BotStyle::puncheur:
      return {0.65, 0.45, 0.65, 0.45};
    case BotStyle::timeTrialist:
      return {0.2, 0.7, 0.5, 0.75};
    case BotStyle::allRounder:
      return {0.5, 0.55, 0.55, 0.55};
    case BotStyle::pace:
      return {0, 1.0, 0.3, 0.9};
  }
  return {};
}

struct ArchetypeRow {
  const char* title;
  const char* comment;
  const char* blurb;
  std::string_view symbol;
  std::uint32_t visor;
};

const ArchetypeRow& rowOf(BotArchetype a) {
  static const std::array<ArchetypeRow, 8> rows{{
      {"Terrier", "A bot's racing character: attacks again and again. Short.",
       "Attacks early and often, and keeps coming back", "hare.fill", 0xFF2E4D},
      {"Gambler", "A bot's racing character: all in on one move. Short.",
       "Goes all in on one move, sometimes too soon", "dice.fill", 0xFF8A3D},
      {"Wheel-sucker", "A bot's racing character: never takes a turn at the front. Short.",
       "Never pulls, always there at the finish", "arrow.down.right.and.arrow.up.left", 0x8B5CFF},
      {"Metronome", "A bot's racing character: rides its own steady pace. Short.",
       "Rides its own pace and lets the race come to it", "metronome.fill", 0x9AA6FF},
      {"Workhorse", "A bot's racing character: does the work at the front. Short.",
       "Does the turns at the front and chases everything", "figure.strengthtraining.traditional", 0x3DFF9A},
      {"Diesel", "A bot's racing character: slow to start, strongest late. Short.",
       "Slow to wake up, strongest at the end", "flame.fill", 0xFFD166},
      {"Schemer", "A bot's racing character: waits for the right moment. Short.",
       "Waits, watches, then picks the moment", "eye.fill", 0x22E4FF},
      {"Opportunist", "A bot's racing character. Short.",
       "Follows the right wheel and jumps when it's handed a chance", "sparkles", 0xFF4FD8},
  }};
  return rows[static_cast<std::size_t>(a)];
}

}  // namespace

BotTraits::BotTraits(double aggression, double patience, double nerve, double workRate, double grudge,
                     double craft)
    : aggression(unit(aggression)),
      patience(unit(patience)),
      nerve(unit(nerve)),
      workRate(unit(workRate)),
      grudge(unit(grudge)),
      craft(unit(craft)) {}

BotTraits BotTraits::fromCode(std::string_view code) {
  BotTraits out;
  auto slots = fields(out);
  std::size_t filled = 0;
  std::int32_t at = 0;
  const auto length = static_cast<std::int32_t>(code.size());
  while (at < length && filled < slots.size()) {
    UChar32 c;
    U8_NEXT(code.data(), at, length, c);
    // Any character with a whole-number value counts, as a digit would.
    if (c < 0 || u_getNumericValue(c) == U_NO_NUMERIC_VALUE) continue;
    const double v = u_getNumericValue(c);
    if (v != std::floor(v)) continue;
    *slots[filled++] = unit(v / 9);
  }
  return out;
}

BotTraits BotTraits::seeded(ByteView key, BotStyle style) {
  SeededRNG rng(static_cast<std::uint64_t>(hashValueStable(hex(key) + "|traits")));
  const Centres c = centresOf(style);
  auto around = [&](double centre) {
    const double n = BotBrain::unitDraw(rng);
    const double jitter = n == 1.0 ? 0.35 : n * 0.7 - 0.35;
    return std::clamp(centre + jitter, 0.02, 0.98);
  };
  BotTraits out;
  out.aggression = style == BotStyle::pace ? 0.0 : around(c.aggression);
  out.patience = around(c.patience);
  out.nerve = around(c.nerve);
  out.workRate = around(c.workRate);
  out.grudge = around(0.5);
  out.craft = around(0.6);
  return out;
}

std::vector<std::pair<std::string, double>> BotTraits::bars() const {
  static constexpr std::array<const char*, 6> labels{"Aggression", "Patience", "Nerve",
                                                     "Work rate",  "Grudge",   "Race craft"};
  const auto v = values(*this);
  std::vector<std::pair<std::string, double>> out;
  for (std::size_t i = 0; i < labels.size(); ++i) out.emplace_back(labels[i], v[i]);
  return out;
}

BotArchetype BotTraits::archetype() const {
  return BotArchetypes::of(*this);
}

JSONValue BotTraits::json() const {
  const auto v = values(*this);
  JSONObject object;
  for (std::size_t i = 0; i < traitKeys.size(); ++i) object.set(traitKeys[i], JSONValue::number(v[i]));
  return JSONValue::object(std::move(object));
}

BotTraits BotTraits::read(const JSONValue& json, const std::string& path) {
  const JSONObject* object = json.asObject();
  if (!object) throw MapDecodeError(path, "expected an object");
  BotTraits out;
  auto slots = fields(out);
  for (std::size_t i = 0; i < traitKeys.size(); ++i) {
    const std::string at = path + "." + traitKeys[i];
    const JSONValue* value = object->find(traitKeys[i]);
    if (!value) throw MapDecodeError(at, "is missing");
    *slots[i] = JSONValue::number(*value, at);
  }
  return out;
}

BotArchetype BotArchetypes::of(const BotTraits& t) {
  if (t.aggression >= 0.65 && t.patience < 0.4) return BotArchetype::terrier;
  if (t.nerve >= 0.7 && t.craft < 0.45) return BotArchetype::gambler;
  if (t.workRate < 0.3 && t.craft >= 0.6) return BotArchetype::wheelSucker;
  if (t.aggression < 0.2) return BotArchetype::metronome;
  if (t.aggression < 0.5 && t.workRate >= 0.75) return BotArchetype::workhorse;
  if (t.patience >= 0.75 && t.nerve >= 0.55 && t.workRate >= 0.5) return BotArchetype::diesel;
  if (t.patience >= 0.6 && t.craft >= 0.7) return BotArchetype::schemer;
  return BotArchetype::opportunist;
}

std::string BotArchetypes::title(BotArchetype a) {
  return tr(rowOf(a).title, rowOf(a).comment);
}
std::string BotArchetypes::blurb(BotArchetype a) {
  return tr(rowOf(a).blurb, nullptr);
}
std::string_view BotArchetypes::symbol(BotArchetype a) {
  return rowOf(a).symbol;
}
std::uint32_t BotArchetypes::visor(BotArchetype a) {
  return rowOf(a).visor;
}

}  // namespace tavik
