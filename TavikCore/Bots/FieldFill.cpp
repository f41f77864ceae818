#include "TavikCore/Bots/FieldFill.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>

#include "TavikCore/Racing/RideMode.h"
#include "TavikCore/Racing/RiderCategory.h"
#include "TavikCore/Ride/SeededRNG.h"

namespace tavik {
namespace {

std::mutex cacheLock;
std::map<std::uint64_t, std::vector<FieldFill::Slot>>& cache() {
  static std::map<std::uint64_t, std::vector<FieldFill::Slot>> places;
  return places;
}

std::int64_t fieldSize(const EventSpec& race) {
  return race.category ? FieldFill::serverField : FieldFill::openField;
}

bool hasPerson(const std::vector<FieldFill::PenRider>& pen) {
  return std::any_of(pen.begin(), pen.end(), [](const FieldFill::PenRider& r) { return r.isPerson; });
}

std::int64_t unplaced(const std::vector<FieldFill::PenRider>& pen) {
  return std::count_if(pen.begin(), pen.end(), [](const FieldFill::PenRider& r) { return !r.slot; });
}

}  // namespace

FieldFill::Band FieldFill::band(std::optional<RiderCategory> category) {
  if (!category) return {1.8, 4.6};
  switch (*category) {
    case RiderCategory::a:
      return {4.02, 4.8};
    case RiderCategory::b:
      return {3.22, 3.94};
    case RiderCategory::c:
      return {2.52, 3.14};
    case RiderCategory::d:
      return {1.7, 2.44};
  }
  return {1.8, 4.6};
}

std::string FieldFill::tag(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

std::vector<FieldFill::Slot> FieldFill::deal(std::uint64_t raceKey, std::optional<RiderCategory> category,
                                             const std::vector<CastMember>& cast) {
  std::vector<CastMember> table = cast;
  const std::size_t n = table.size();
  if (n == 0) return {};
  SeededRNG rng(raceKey);  // SplitMix64 from the race key, as every node draws it
  for (std::size_t m = n; m >= 2; --m) {
    const std::size_t j = rng.next() % m;
    if (j != m - 1) std::swap(table[m - 1], table[j]);
  }
  const Band b = band(category);
  const double u = static_cast<double>(rng.next() >> 11) * 0x1.0p-53;
  std::vector<Slot> out;
  for (std::size_t j = 0; j < std::min<std::size_t>(n, places); ++j) {
    const double p = std::fmod(static_cast<double>(j) * 0.61803398875 + u, 1.0);
    const double wkg = std::round((p * (b.upper - b.lower) + b.lower) * 100) / 100;
    out.push_back(
        {static_cast<std::int64_t>(j + 1), table[j], wkg, category.value_or(RiderCategories::of(wkg, 1))});
  }
  return out;
}

std::vector<FieldFill::Slot> FieldFill::slots(const EventSpec& race) {
  const std::uint64_t key = race.race64();
  {
    std::lock_guard guard(cacheLock);
    if (auto found = cache().find(key); found != cache().end()) return found->second;
  }
  auto list = deal(key, race.category, BotCast::all());
  std::lock_guard guard(cacheLock);
  // Bounded by clearing rather than by tracking use: the list is cheap to deal again.
  if (cache().size() > 200) cache().clear();
  cache()[key] = list;
  return list;
}

std::size_t FieldFill::cachedRaces() {
  std::lock_guard guard(cacheLock);
  return cache().size();
}

std::vector<FieldFill::PenRider> FieldFill::kept(const std::vector<PenRider>& pen, std::int64_t size) {
  if (!hasPerson(pen)) return {};
  std::map<std::int64_t, const PenRider*> holders;
  for (const PenRider& rider : pen) {
    if (!rider.slot) continue;
    auto [at, fresh] = holders.try_emplace(*rider.slot, &rider);
    // The lower key keeps a shared place; of equal keys the later one stands.
    if (!fresh && !(at->second->key < rider.key)) at->second = &rider;
  }
  const std::int64_t room = std::max<std::int64_t>(0, size - unplaced(pen));
  std::vector<PenRider> out;
  for (const auto& [place, rider] : holders) {
    if (static_cast<std::int64_t>(out.size()) >= room) break;
    out.push_back(*rider);
  }
  return out;
}

std::vector<FieldFill::PenRider> FieldFill::kept(const std::vector<PenRider>& pen, const EventSpec& race) {
  return kept(pen, fieldSize(race));
}

bool FieldFill::keeps(ByteView key, std::int64_t slot, const std::vector<PenRider>& pen,
                      const EventSpec& race) {
  const auto riders = kept(pen, race);
  return std::any_of(riders.begin(), riders.end(), [&](const PenRider& r) {
    return r.slot == slot && std::equal(r.key.begin(), r.key.end(), key.begin(), key.end());
  });
}

bool FieldFill::fills(const EventSpec& race) {
  return RideModes::isRace(race.mode) && (!race.isPrivate || race.isPractice());
}

std::int64_t FieldFill::size(const EventSpec& race, bool server) {
  return server ? fieldSize(race) : deviceField;
}

std::vector<FieldFill::Slot> FieldFill::open(const EventSpec& race, const std::vector<PenRider>& pen,
                                             bool server) {
  if (!fills(race) || !hasPerson(pen)) return {};
  const auto keptRiders = kept(pen, fieldSize(race));
  const std::int64_t taken = unplaced(pen) + static_cast<std::int64_t>(keptRiders.size());
  const std::int64_t room = size(race, server) - taken;
  if (room < 1) return {};
  std::vector<std::int64_t> places;
  for (const PenRider& r : keptRiders) places.push_back(*r.slot);
  std::vector<std::string> characters;
  for (const PenRider& r : pen) {
    if (r.cast) characters.push_back(*r.cast);
  }
  auto excluded = [&](const Slot& s) {
    return std::find(places.begin(), places.end(), s.index) != places.end() ||
           std::find(characters.begin(), characters.end(), s.member.id) != characters.end();
  };
  std::vector<Slot> out;
  for (Slot& s : slots(race)) {
    if (static_cast<std::int64_t>(out.size()) >= room) break;
    if (!excluded(s)) out.push_back(std::move(s));
  }
  return out;
}

std::optional<double> FieldFill::deviceTurn(ByteView me, const std::vector<Bytes>& hosts) {
  std::vector<Bytes> sorted = hosts;
  std::sort(sorted.begin(), sorted.end());
  const Bytes mine(me.begin(), me.end());
  const auto found = std::find(sorted.begin(), sorted.end(), mine);
  if (found == sorted.end()) return std::nullopt;
  const auto r = static_cast<double>(found - sorted.begin());
  return std::max(3.0, deviceFrom - deviceStep * r);
}

bool FieldFill::isGenuine(const std::optional<std::string>& fill, std::optional<std::int64_t> slot,
                          const std::optional<std::string>& cast, const std::optional<std::string>& style,
                          std::optional<double> wkg, bool isBot, const EventSpec& race) {
  if (!fill) return true;
  if (!isBot || *fill != tag(race.race64()) || !slot) return false;
  const auto list = slots(race);
  const auto place = std::find_if(list.begin(), list.end(), [&](const Slot& s) { return s.index == *slot; });
  if (place == list.end()) return false;
  if (cast != place->member.id) return false;
  if (style != BotStyles::id(place->member.style)) return false;
  return std::abs(wkg.value_or(-1) - place->wkg) < 0.006;
}

}  // namespace tavik
