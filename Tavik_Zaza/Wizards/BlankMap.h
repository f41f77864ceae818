#pragma once
// A blank map: the studio's starter map under the author's name, set in one
// of ten countries and dressed in a look preset, made in memory and checked
// like every map. Nothing is written here; the caller writes the files.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Container/MapZip.h"
#include "TavikFoundation/Geometry/Point.h"
#include "Tavik_Zaza/Look/LookPreset.h"

namespace tavik {

struct BlankMap {
  struct Country {
    std::string id;
    std::string name;
    std::string symbol;
    std::string biome;
    std::optional<std::string> flavour;
    std::uint32_t colour = 0;  // 0xRRGGBB
    std::string summary;
    friend bool operator==(const Country&, const Country&) = default;

    // The ten countries, in the order of the chips; the first is where a sheet starts.
    static const std::vector<Country>& all();
    static std::optional<Country> named(std::string_view id);
  };

  // The outline of the preview's loop: twelve points of an ellipse 1040 by 680.
  static const std::vector<Point2>& points();
  // The template's lap, "5.0 km", or "short" when it can't be worked out.
  static const std::string& lapText();

  // Every file of the new map by relative path. Throws the template's error
  // for an id it refuses, and MapWadError when the template's map.json
  // doesn't read or the made map has an error.
  static MapZip::Files make(const std::string& name, const std::string& id, const std::string& author,
                            const Country& country, const LookPreset& look);
};

}  // namespace tavik
