#pragma once
// The village book ("villages.json", also the format of the built-in house
// styles): house styles and which villages, regions and lone chalets wear
// them; the kinds of village with the house models of each ring; square
// scenes; shop signs on house models; signs put up in scenes; the town.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TavikCore/Books/BookKit.h"
#include "TavikFoundation/Geometry/Point.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct VillageBook {
  using Colour = std::uint32_t;  // 0xRRGGBB

  // A building material and the colours a surface of it may take.
  struct Skin {
    std::string material;         // one of ModelMaterials::buildMaterials
    std::vector<Colour> colours;  // 1 to 64
    friend bool operator==(const Skin&, const Skin&) = default;
  };

  struct Pitch {
    double lowest = 0;
    double highest = 0;
    friend bool operator==(const Pitch&, const Pitch&) = default;
  };

  // What the houses of a village look like. `walls`, `roofs`, `trim`,
  // `forms` and every skin's colours are never empty in a read book.
  struct Style {
    std::vector<Skin> walls;  // 1 to 16
    std::vector<Skin> odd;    // 0 to 16
    double oddChance = 0;
    std::vector<Skin> roofs;  // 1 to 16
    Skin flat;
    std::optional<Skin> socle;
    double socleChance = 0;
    std::vector<Colour> shutters;  // 0 to 64
    std::vector<Colour> trim;      // 1 to 64
    bool surrounds = false;
    std::vector<std::string> forms;  // "hip", "gable" or "flat"; repeats weigh the draw
    Pitch pitch;
    double eaves = 0;  // metres
    std::optional<Skin> chimney;
    std::string roof;  // the house family
    friend bool operator==(const Style&, const Style&) = default;
  };

  // One way a plot of a ring may be built.
  struct Choice {
    double share = 0;
    std::vector<std::string> houses;  // 1 to 16 model references
    bool shop = false;
    std::vector<std::string> walls;  // wall materials served; empty serves every look
    friend bool operator==(const Choice&, const Choice&) = default;
  };

  struct Kind {
    std::vector<Choice> core, inner, edge;  // at most 16 each
    std::vector<std::string> shops;         // shop names, at most 64
    std::optional<std::string> lamp;
    std::optional<std::string> kerb;
    bool bunting = true;
    std::optional<std::string> lane;    // "wall" or "fence"
    std::optional<std::string> square;  // a scene of scenes/
    bool pier = false;
    bool jetties = false;
    bool quay = false;
    bool boats = false;
    std::vector<std::string> cars;  // at most 16
    std::optional<std::string> light;
    bool streetLife = true;
    bool flowers = true;
    bool washing = true;
    friend bool operator==(const Kind&, const Kind&) = default;
  };

  // Where the sign board sits on a shop's house model, in the model's frame.
  struct Shop {
    Point3 sign;
    Point2 size;  // [width, height]
    std::optional<Point2> table;
    Colour fill = 0x2A2A2A;
    std::map<std::string, Colour> fills;  // by wall material, in place of `fill`
    Colour text = 0xF4EFE2;
    friend bool operator==(const Shop&, const Shop&) = default;
  };

  // A sign put up in a scene, in the scene's frame.
  struct Sign {
    std::string text;  // 1 to 32 characters
    std::optional<std::string> sub;
    Point3 at;
    double yaw = 0;  // degrees
    Point2 size;
    Colour fill = 0x2A2A2A;
    Colour ink = 0xFFFFFF;
    bool neon = false;
    friend bool operator==(const Sign&, const Sign&) = default;
  };

  struct Town {
    std::vector<Colour> colours;  // exactly 6
    double below = 0;
    double pitched = 0;
    double pitchedBelow = 0;
    friend bool operator==(const Town&, const Town&) = default;
  };

  using Styles = std::map<std::string, Style>;
  using Checked = BookCheck<VillageBook>;

  static const BookFile file;

  Styles styles;
  std::map<std::string, std::string> villageStyles;
  std::map<std::string, std::string> regionStyles;
  std::string otherwise;  // empty: no fallback style
  std::optional<std::string> chalets;
  std::map<std::string, Kind> kinds;
  std::map<std::string, std::string> squares;      // square scene by village name
  std::map<std::string, Shop> shopSigns;           // by house model reference
  std::map<std::string, std::vector<Sign>> signs;  // by scene name
  std::optional<Town> town;

  friend bool operator==(const VillageBook&, const VillageBook&) = default;

  // Throws MapDecodeError at the first problem.
  static VillageBook read(ByteView data);
  // Never throws: one issue when the file does not read, else one per scene
  // the book names that `scenes` lacks, in name order.
  static Checked check(ByteView data, const std::set<std::string>& scenes);

  // The style a house of the village or region wears: the village's, else
  // the region's, else `otherwise`; entries naming no style fall through.
  std::optional<Style> style(const std::optional<std::string>& village,
                             const std::optional<std::string>& region) const;

  // The readers of the book's parts, each at the path of its value.
  static Style style(const JSONValue& value, const std::string& path);
  static Skin skin(const JSONValue& value, const std::string& path);
  static std::vector<Skin> skins(const JSONValue& value, const std::string& path);
  static Colour hex(const JSONValue& value, const std::string& path);
  static std::vector<Colour> colours(const JSONValue& value, const std::string& path);
  static std::map<std::string, std::string> names(const JSONValue& value, const std::string& path,
                                                  const Styles& styles);
  static Kind kind(const JSONValue& value, const std::string& path);
  static std::vector<Choice> choices(const JSONValue& value, const std::string& path);
};

}  // namespace tavik
