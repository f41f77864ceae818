#pragma once
// The base library's forest book ("forests.json"): the plants, and per
// landscape flavour how woods grow (the forest recipe, with its forest
// floor) and how meadows grow. The vegetation builder reads it once per
// process; with no book it grows no forests and no meadows from it.
//
// Every number but the whole "tufts" and "stems" is read as a double, tested
// against its bounds as a double and kept as the nearest float.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TavikCore/Books/BookKit.h"
#include "TavikCore/Models/Vec3f.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

class ForestFields;

struct ForestBook {
  struct Plant {
    std::string model;               // a model reference
    std::optional<std::string> or_;  // used when the library lacks `model`
    std::optional<float> height;     // metres the model's top is brought to
    friend bool operator==(const Plant&, const Plant&) = default;
  };

  // One weighted plant of a list.
  struct Pick {
    std::string name;  // a key of `plants`
    float weight = 0;  // above 0, at most 1000
    friend bool operator==(const Pick&, const Pick&) = default;
    // Walks the picks subtracting weights from u times their sum; the first
    // pick that takes it below 0, else the last. None when the list is empty
    // or its weights do not sum above 0.
    static std::optional<std::string> choose(const std::vector<Pick>& picks, float u);
  };

  // A closed range, least first.
  struct Range {
    float least = 0;
    float most = 0;
    friend bool operator==(const Range&, const Range&) = default;
  };
  using Palette = std::vector<Vec3f>;  // 1 to 16 colours of linear light

  struct Stand {
    float share = 0;
    std::vector<Pick> trees;
    std::vector<Pick> under;
    std::optional<float> spacing;  // this stand's own tree spacing
    friend bool operator==(const Stand&, const Stand&) = default;
  };
  struct Canopy {
    float spacing = 0, clumps = 0, open = 0, closed = 0, fill = 0, far = 0, steep = 0;
    friend bool operator==(const Canopy&, const Canopy&) = default;
  };
  struct Age {
    float share = 0;
    Range size;
    friend bool operator==(const Age&, const Age&) = default;
  };
  struct Snags {
    std::string plant;
    float share = 0;
    Range size;
    friend bool operator==(const Snags&, const Snags&) = default;
  };
  // A band of trees along the forest's edge or along water.
  struct Fringe {
    float reach = 0;
    float share = 0;
    std::vector<Pick> trees;
    float above = 0;  // always 0 for the edge band
    friend bool operator==(const Fringe&, const Fringe&) = default;
  };
  struct Understorey {
    float spacing = 0, fill = 0, glades = 0;
    Range size;
    friend bool operator==(const Understorey&, const Understorey&) = default;
  };
  struct Lean {
    float reach = 0;
    float share = 0;
    Range angle;
    friend bool operator==(const Lean&, const Lean&) = default;
  };
  struct Roadside {
    Range verge, shrubs;
    float fill = 0, trees = 0;
    Lean lean;
    friend bool operator==(const Roadside&, const Roadside&) = default;
  };
  struct Flowers {
    std::string plant;
    float drifts = 0, cover = 0, share = 0;
    std::int64_t stems = 1;
    std::vector<Palette> palettes;
    friend bool operator==(const Flowers&, const Flowers&) = default;
  };
  struct Litter {
    float reach = 0, spacing = 0, fill = 0;
    std::vector<Pick> kinds;
    friend bool operator==(const Litter&, const Litter&) = default;
  };
  // The darkening laid on the ground under plants.
  struct Contact {
    float strength = 0, size = 0, most = 1, below = 1.5f;
    friend bool operator==(const Contact&, const Contact&) = default;
  };
  // The forest floor.
  struct Ground {
    float reach = 0, spacing = 0, fill = 0, fade = 0;
    std::vector<Pick> grass, shade;
    Range size, tone;
    float clumps = 0;
    std::int64_t tufts = 1;
    std::optional<Flowers> flowers;
    std::optional<Litter> litter;
    std::optional<Contact> contact;
    friend bool operator==(const Ground&, const Ground&) = default;
  };
  struct Forest {
    float standSize = 0;
    float standBlend = 0;
    std::vector<Stand> stands;
    Canopy canopy;
    std::vector<Age> ages;
    std::optional<Snags> snags;
    std::optional<Fringe> edges;
    std::optional<Fringe> water;
    Understorey understorey;
    Roadside roadside;
    Ground ground;
    friend bool operator==(const Forest&, const Forest&) = default;
  };
  struct Bloom {
    std::string plant;
    float weight = 1;
    std::vector<Palette> palettes;
    friend bool operator==(const Bloom&, const Bloom&) = default;
  };
  struct Meadow {
    float reach = 0, from = 1.2f, spacing = 0, fill = 0, fade = 0;
    std::vector<Pick> grass;
    Range size, tone;
    float clumps = 0;
    std::int64_t tufts = 1;
    std::vector<Bloom> blooms;
    float drifts = 0, cover = 0, share = 0;
    std::int64_t stems = 1;
    float dotted = 0;
    std::optional<Contact> contact;
    friend bool operator==(const Meadow&, const Meadow&) = default;
  };

  using Plants = std::map<std::string, Plant>;

  static constexpr std::array<std::string_view, 4> flavours = {"mediterranean", "alpine", "temperate",
                                                               "other"};
  static const BookFile file;

  Plants plants;
  std::map<std::string, Forest> forests;  // by flavour, at least one
  std::map<std::string, Meadow> meadows;  // by flavour, may be empty

  friend bool operator==(const ForestBook&, const ForestBook&) = default;

  // Throws MapDecodeError at the first problem.
  static ForestBook read(ByteView data);

 private:
  static Forest forest(const JSONValue& value, const std::string& path, const Plants& plants);
  static Meadow meadow(const JSONValue& value, const std::string& path, const Plants& plants);
  static Ground ground(ForestFields& forest);
};

}  // namespace tavik
