#pragma once
// A rider look a map brings: skins/<id>.json gives a jersey pattern and
// colours, pictures for the jersey, armour models worn on body parts and
// whether the rider's own body is hidden under them.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "TavikCore/Container/MapWadLimits.h"
#include "TavikCore/Model/MapIssue.h"
#include "TavikCore/Racing/JerseyPattern.h"
#include "TavikCore/Racing/Kit.h"
#include "TavikCore/Settings/EnumTraits.h"

namespace tavik {

struct MapSkin {
  // The body parts that can carry armour.
  enum class Part {
    helmet,
    torso,
    shoulderLeft,
    shoulderRight,
    forearmLeft,
    forearmRight,
    thighLeft,
    thighRight,
    shinLeft,
    shinRight
  };
  // The pieces of the rider's own model that armour can hide.
  enum class Piece { body, thighLeft, thighRight, shinLeft, shinRight };
  enum class Hides { rider };

  using TextureNames = std::set<std::string, std::less<>>;

  // Triangles of all of a skin's armour together, per level of detail.
  static constexpr int maxAttachTriangles = 2500;
  static constexpr int maxAttachFarTriangles = 500;
  static constexpr int maxAttachDistantTriangles = 250;
  static constexpr JSONValue::ParseLimits parseLimits{4, 200, 256};
  // The six parts that together hide the body piece.
  static const std::set<Part> bodyParts;

  std::string id;
  std::string name;
  JerseyPattern pattern = JerseyPattern::solid();
  std::uint32_t color = 0;
  std::optional<std::uint32_t> accent;
  std::optional<std::uint32_t> helmet;
  std::optional<std::uint32_t> shorts;
  std::optional<std::uint32_t> socks;
  std::optional<std::uint32_t> shoes;
  std::optional<std::uint32_t> bike;
  std::optional<std::uint32_t> skin;
  std::optional<std::string> jerseyTexture;
  std::optional<std::string> jerseyTint;
  std::map<Part, std::string> attach;  // the map model worn on each part
  std::optional<Hides> hides;

  struct ReadResult;
  // Reads skins/<id>.json against the map's texture names. Never throws.
  static ReadResult read(ByteView bytes, std::string_view id, const TextureNames& textures,
                         const MapWadLimits& limits);
  // The same, with the jersey patterns a skin may wear given.
  static ReadResult read(ByteView bytes, std::string_view id, const TextureNames& textures,
                         const MapWadLimits& limits, const std::vector<JerseyPattern>& patterns);

  // The jerseys of the catalogue, or the built-in nine when it has none.
  static std::vector<JerseyPattern> patterns();
  // The rider's pieces hidden by armour on these parts.
  static std::set<Piece> covers(const std::set<Part>& parts);

  Kit kit() const;
  // The accent when the jersey is dark and the accent brighter, else the jersey.
  std::uint32_t nameColour() const;

  friend bool operator==(const MapSkin&, const MapSkin&) = default;
};

struct MapSkin::ReadResult {
  std::optional<MapSkin> skin;   // none when the book has an error
  std::vector<MapIssue> issues;  // warnings, then at most one error
};

struct MapSkinHash {
  std::size_t operator()(const MapSkin& skin) const;
};

template <>
struct EnumTraits<MapSkin::Part> {
  using P = MapSkin::Part;
  static constexpr std::string_view what = "body part";
  static constexpr std::array<EnumCase<P>, 10> cases{{{P::helmet, "helmet"},
                                                      {P::torso, "torso"},
                                                      {P::shoulderLeft, "shoulder-left"},
                                                      {P::shoulderRight, "shoulder-right"},
                                                      {P::forearmLeft, "forearm-left"},
                                                      {P::forearmRight, "forearm-right"},
                                                      {P::thighLeft, "thigh-left"},
                                                      {P::thighRight, "thigh-right"},
                                                      {P::shinLeft, "shin-left"},
                                                      {P::shinRight, "shin-right"}}};
};

template <>
struct EnumTraits<MapSkin::Piece> {
  using P = MapSkin::Piece;
  static constexpr std::string_view what = "rider piece";
  static constexpr std::array<EnumCase<P>, 5> cases{{{P::body, "body"},
                                                     {P::thighLeft, "thigh-left"},
                                                     {P::thighRight, "thigh-right"},
                                                     {P::shinLeft, "shin-left"},
                                                     {P::shinRight, "shin-right"}}};
};

template <>
struct EnumTraits<MapSkin::Hides> {
  static constexpr std::string_view what = "hidden part";
  static constexpr std::array<EnumCase<MapSkin::Hides>, 1> cases{{{MapSkin::Hides::rider, "rider"}}};
};

}  // namespace tavik
