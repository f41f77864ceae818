#pragma once
// The roadside book ("roadside.json"): the small scenes the world sets beside
// the ridden roads, with their placing rules and variants, the decks that say
// which kinds are dealt where, and the spacing between scenes per biome.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TavikCore/Books/BookKit.h"
#include "TavikCore/Model/Biome.h"
#include "TavikCore/Models/Vec3f.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct RoadsideBook {
  enum class Side { either, sea, inland, uphill, downhill };
  static constexpr std::array<Side, 5> allSides = {Side::either, Side::sea, Side::inland, Side::uphill,
                                                   Side::downhill};
  static std::string_view rawValue(Side side);

  // A scene that stands on water rather than on the ground.
  enum class Water { sea, lake };
  static std::string_view rawValue(Water water);

  // A closed range of metres, least ≤ most.
  struct Range {
    double least = 0;
    double most = 0;
    friend bool operator==(const Range&, const Range&) = default;
  };

  // Pieces repeated along the road beside a scene.
  struct Line {
    double from = 0;
    double to = 0;
    double every = 1;
    double clear = 0;
    double margin = 0;
    double bend = 0;
    double block = 0;
    double climb = 0;
    double climbAt = 0;
    std::optional<std::pair<double, double>> end;
    friend bool operator==(const Line&, const Line&) = default;
  };

  // Repeated arms of a variant: a model put down up to `most` times.
  struct Arms {
    std::string model;
    double first = 0;
    double step = 0;
    std::int64_t most = 4;
    // Tint material name to its palette, in linear light.
    std::map<std::string, std::vector<Vec3f>> tints;
    friend bool operator==(const Arms&, const Arms&) = default;
  };

  struct Variant {
    std::vector<std::string> flavours;  // empty: every flavour
    std::vector<Biome> biomes;          // empty: every biome
    std::optional<bool> snowy;          // absent: snowy or not
    // Names of prop scenes in the map's scenes/ folder.
    std::vector<std::string> scenes;
    double curve = 1;
    std::optional<Arms> arms;
    friend bool operator==(const Variant&, const Variant&) = default;

    bool matches(std::string_view flavour, Biome biome, bool snowy) const;
  };

  struct Scene {
    double radius = 1;
    Range setback;
    double rise = 0;
    double step = 0;
    Side side = Side::either;
    bool anySide = false;
    bool beach = false;
    double straight = 0;
    bool big = false;
    std::optional<Water> water;
    std::optional<double> slopeAbove;
    std::optional<double> aboveRoad;
    double landmarks = 55;
    std::optional<Line> line;
    std::vector<Variant> variants;
    friend bool operator==(const Scene&, const Scene&) = default;

    // The first variant in file order that suits the place.
    std::optional<Variant> variant(std::string_view flavour, Biome biome, bool snowy) const;
  };

  // A kind of scene and how often it is dealt, 0 to 100 (0: never).
  using Card = std::pair<std::string, std::int64_t>;

  struct Deck {
    std::vector<Biome> biomes;          // at least one
    std::vector<std::string> flavours;  // empty: every flavour
    std::optional<bool> snowy;          // absent: snowy or not
    std::vector<Card> big;
    std::vector<Card> small;
    friend bool operator==(const Deck&, const Deck&) = default;

    bool matches(Biome biome, std::string_view flavour, bool snowy) const;
  };

  using Checked = BookCheck<RoadsideBook>;

  std::map<std::string, Scene> scenes;
  std::vector<Deck> decks;
  // Metres between big scenes and between small scenes.
  std::map<Biome, std::pair<double, double>> spacing;
  // Kind of village to the kinds of scene at its edges.
  std::map<std::string, std::vector<std::string>> villageEdges;
  std::optional<std::string> junctions;
  std::optional<std::string> summits;
  std::optional<std::string> bridgeheads;
  double farDetail = 25;

  friend bool operator==(const RoadsideBook&, const RoadsideBook&) = default;

  // "mediterranean", "alpine", "temperate", "other".
  static const std::set<std::string, std::less<>>& flavours();
  static const BookFile file;

  // Throws MapDecodeError at the first problem.
  static RoadsideBook read(ByteView data);
  // Never throws: a book that does not read is one issue; otherwise one issue
  // per scene file the book names that `scenes` lacks, in name order.
  static Checked check(ByteView data, const std::set<std::string, std::less<>>& scenes);

  // The first deck in file order that serves the place; no fallback.
  std::optional<Deck> deck(Biome biome, std::string_view flavour, bool snowy) const;
  // Every scene file any variant names.
  std::set<std::string> sceneFiles() const;
};

}  // namespace tavik
