// The roadside planner's questions of a read book, and the map check.
#include "TavikCore/Books/RoadsideBook.h"

#include <algorithm>

namespace tavik {

namespace {

template <class T, class U>
bool containsOrEmpty(const std::vector<T>& list, const U& value) {
  return list.empty() || std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

std::string_view RoadsideBook::rawValue(Side side) {
  static constexpr std::array<std::string_view, 5> names = {"either", "sea", "inland", "uphill", "downhill"};
  return names[static_cast<std::size_t>(side)];
}

std::string_view RoadsideBook::rawValue(Water water) {
  return water == Water::sea ? "sea" : "lake";
}

bool RoadsideBook::Deck::matches(Biome biome, std::string_view flavour, bool snowy) const {
  // A deck serves only the biomes it lists.
  return std::find(biomes.begin(), biomes.end(), biome) != biomes.end() &&
         containsOrEmpty(flavours, flavour) && (!this->snowy || *this->snowy == snowy);
}

bool RoadsideBook::Variant::matches(std::string_view flavour, Biome biome, bool snowy) const {
  return containsOrEmpty(flavours, flavour) && containsOrEmpty(biomes, biome) &&
         (!this->snowy || *this->snowy == snowy);
}

std::optional<RoadsideBook::Variant> RoadsideBook::Scene::variant(std::string_view flavour, Biome biome,
                                                                  bool snowy) const {
  for (const auto& v : variants)
    if (v.matches(flavour, biome, snowy)) return v;
  return std::nullopt;
}

std::optional<RoadsideBook::Deck> RoadsideBook::deck(Biome biome, std::string_view flavour,
                                                     bool snowy) const {
  for (const auto& d : decks)
    if (d.matches(biome, flavour, snowy)) return d;
  return std::nullopt;
}

std::set<std::string> RoadsideBook::sceneFiles() const {
  std::set<std::string> out;
  for (const auto& [kind, scene] : scenes)
    for (const auto& v : scene.variants) out.insert(v.scenes.begin(), v.scenes.end());
  return out;
}

RoadsideBook::Checked RoadsideBook::check(ByteView data, const std::set<std::string, std::less<>>& scenes) {
  Checked out = file.check([&] { return read(data); });
  if (!out.book) return out;
  for (const auto& name : out.book->sceneFiles())
    if (!scenes.contains(name))
      out.issues.push_back(MapIssue::error(std::string(file.name), quotedName(name) + " isn't in scenes/"));
  return out;
}

}  // namespace tavik
