#pragma once
// A map's look, as its "theme.json" gives it: the times and weathers it may be
// ridden in, sky, sun, light, fog, ground, road, water, music, plants, the
// building photographs and the zones of routes that look different.
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "TavikCore/Model/AllowedChoices.h"
#include "TavikCore/Model/MapIssue.h"
#include "TavikCore/Model/TimeOfDay.h"
#include "TavikCore/Model/Weather.h"
#include "TavikCore/Theme/BuildPhotos.h"
#include "TavikCore/Theme/GroundKinds.h"
#include "TavikCore/Theme/GroundLayer.h"
#include "TavikFoundation/JSON/JSONFields.h"

namespace tavik {

struct Atmosphere;

struct MapTheme {
  using Colour = std::optional<std::uint32_t>;
  using Number = std::optional<double>;
  using Name = std::optional<std::string>;
  // The map's texture names: files of "textures/" without the folder and ".png".
  using TextureNames = std::set<std::string, std::less<>>;
  using RouteIDs = std::set<std::string, std::less<>>;

  struct Sky {
    Colour zenith;
    Colour horizon;
    std::optional<bool> stars;
    Name texture;   // a strip round the horizon, its left edge north, running clockwise
    Number height;  // degrees above the horizon the picture's top row reaches
    friend bool operator==(const Sky&, const Sky&) = default;
  };
  // The sun's light and place (at night, the moon's).
  struct Sun {
    Colour color;
    Number strength;
    Number height;  // degrees above the horizon
    Number from;    // degrees clockwise from north
    friend bool operator==(const Sun&, const Sun&) = default;
  };
  struct Light {
    Colour color;
    Number strength;
    friend bool operator==(const Light&, const Light&) = default;
  };
  struct Fog {
    Colour color;
    Number near;  // metres of clear air
    Number far;   // metres where the fog is all but closed
    friend bool operator==(const Fog&, const Fog&) = default;
  };
  struct Water {
    Colour color;
    Number glow;  // above 0 the water shines
    Number flow;  // 1 is the standard water
    friend bool operator==(const Water&, const Water&) = default;
  };

  enum class Music { bright, driving, dark, spacey };
  static constexpr std::array<std::string_view, 4> musicNames = {"bright", "driving", "dark", "spacey"};
  static std::string_view rawValue(Music music) { return musicNames[static_cast<std::size_t>(music)]; }

  // A ground cut into square blocks that rise in terraces.
  struct Blocks {
    struct Kind {
      std::string top;
      Name side;
      Number tile;
      Number steep;  // stone only: how steep ground must be, 0 level to 1 sheer
      Number deep;   // stone only: metres under a top from which sides are stone
      Number above;  // sand only: metres over the water a block can stand and be sand
      // The top, then the side when given.
      std::vector<std::string> textures() const;
      friend bool operator==(const Kind&, const Kind&) = default;
    };

    double size = 4;
    Number step;  // absent: as high as a block is wide
    Name side;
    Number sideTile;
    bool own = false;  // textures in their own colours rather than shades of the ground's
    std::optional<Kind> stone;
    std::optional<Kind> sand;
    std::optional<Kind> snow;

    double stepHeight() const { return step.value_or(size); }
    // Stone's, sand's and snow's textures in that order.
    std::vector<std::string> kindTextures() const;
    friend bool operator==(const Blocks&, const Blocks&) = default;
  };

  // The ground or the road. The reader gives no defaults: what an absent
  // field draws is the 3-D world's choice.
  struct Surface {
    Colour color;
    Colour edge;   // road only: the painted line inside each edge
    Colour lines;  // road only: the glowing strips along the edges
    Name texture;
    Number tile;
    std::optional<Blocks> blocks;                    // ground only
    std::optional<std::vector<GroundLayer>> layers;  // ground only
    std::optional<GroundKinds> kinds;                // ground only
    friend bool operator==(const Surface&, const Surface&) = default;
  };

  struct Plants {
    // The kinds of the ground's scenery a theme may give a model of its own.
    static constexpr std::array<std::string_view, 23> kinds = {
        "pine",      "pine-snow", "fir",       "broadleaf-tree", "autumn-tree", "birch",
        "poplar",    "willow",    "olive",     "cypress",        "palm",        "cactus",
        "dead-tree", "bush",      "fern",      "reeds",          "hay-bale",    "rock",
        "boulder",   "snow-rock", "mars-rock", "mars-boulder",   "deer"};
  };

  // Sections that hold nothing in this version; their keys are only warned about.
  struct TextureSlots {
    friend bool operator==(const TextureSlots&, const TextureSlots&) = default;
  };
  struct Times {
    friend bool operator==(const Times&, const Times&) = default;
  };
  struct Rain {
    friend bool operator==(const Rain&, const Rain&) = default;
  };
  struct WorldPresets {
    friend bool operator==(const WorldPresets&, const WorldPresets&) = default;
  };
  struct Post {
    friend bool operator==(const Post&, const Post&) = default;
  };
  struct Biomes {
    friend bool operator==(const Biomes&, const Biomes&) = default;
  };

  struct Shading {
    std::optional<BuildPhotos> build;
    friend bool operator==(const Shading&, const Shading&) = default;
  };

  struct Indoors {
    std::uint32_t light = 0xB4B8BC;
    double strength = 1;
    Colour lamps;  // absent: the warm default lamp colour
    double ceiling = 6;
    double width = 14;
    double clear = 30;  // metres round the route kept free of placed models

    // Turns the atmosphere into that of this indoor space, walled in the
    // colour of the zone look's fog.
    void apply(Atmosphere& atmosphere, const Fog& fog) const;
    friend bool operator==(const Indoors&, const Indoors&) = default;
  };

  struct Gate {
    enum class At { start, end, both };
    enum class Look { haze, grid };
    static constexpr std::array<At, 3> allAts = {At::start, At::end, At::both};
    static constexpr std::array<Look, 2> allLooks = {Look::haze, Look::grid};
    static constexpr std::array<std::string_view, 3> atNames = {"start", "end", "both"};
    static constexpr std::array<std::string_view, 2> lookNames = {"haze", "grid"};
    static std::string_view rawValue(At at) { return atNames[static_cast<std::size_t>(at)]; }
    static std::string_view rawValue(Look look) { return lookNames[static_cast<std::size_t>(look)]; }

    At at = At::start;
    std::uint32_t color = 0xFF6A20;
    std::uint32_t accent = 0xFFC040;
    Look look = Look::haze;
    double radius = 6;
    double flash = 0.7;
    friend bool operator==(const Gate&, const Gate&) = default;
  };

  struct Zone;

  static constexpr int maxZones = 32;
  static constexpr int maxPlacingZones = 2;  // zones of one route that place ground or water
  static constexpr int maxRoadZones = 3;     // different road looks among one route's zones
  static constexpr std::int64_t maxBytes = 65'536;
  static constexpr JSONValue::ParseLimits parseLimits{8, 6'000, 256};

  std::vector<TimeOfDay> timesOfDay;  // empty: any
  std::vector<Weather> weathers;      // empty: any
  bool pixelArt = false;
  Sky sky;
  Sun sun;
  Light ambient;
  Fog fog;
  Surface ground;
  Surface road;
  Water water;
  std::optional<Music> music;
  std::vector<Zone> zones;  // in file order: later zones blend over earlier ones
  Name youWear;
  // Per kind of scenery, the map's own model, or none ("none").
  std::map<std::string, std::optional<std::string>> plants;
  TextureSlots textureSlots;
  Times times;
  Rain rain;
  WorldPresets worlds;
  Post post;
  Biomes biomes;
  Shading shading;

  // Writes what the look gives (sky, sun, ambient light, fog, water) over
  // the atmosphere; a look that gives nothing leaves it unchanged.
  void apply(Atmosphere& atmosphere) const;

  // The one time of day when exactly one is allowed.
  std::optional<TimeOfDay> time() const;
  void setTime(std::optional<TimeOfDay> time);
  std::optional<Weather> weather() const;
  void setWeather(std::optional<Weather> weather);

  // Every texture name given anywhere, zones' looks included.
  std::set<std::string> textures() const;
  // The names drawn on the ground, which may be larger pictures than others.
  std::set<std::string> groundTextures() const;
  // Sky pictures, which are strips.
  std::set<std::string> skyTextures() const;

  // What reading a theme gives: a theme exactly when nothing was wrong, and
  // the warnings, ending with the error that stopped the reading if one did.
  struct ReadResult;
  // Reads "theme.json". `routes` absent leaves zones' routes untested;
  // `path` opens the path of every error (as a rule "theme.json"). Never throws.
  static ReadResult read(ByteView bytes, const TextureNames& textures, const std::optional<RouteIDs>& routes,
                         std::string_view path);

  // The section readers: each reads its keys from `fields`, fills `theme`,
  // appends warnings and throws a MapDecodeError at the first fault.
  static void readLook(JSONFields& fields, MapTheme& theme, const TextureNames& textures,
                       std::vector<MapIssue>& issues);
  static void readPlants(JSONFields& fields, MapTheme& theme, std::vector<MapIssue>& issues);
  static void readShading(JSONFields& fields, MapTheme& theme, std::vector<MapIssue>& issues);
  static void readTextureSlots(JSONFields& fields, MapTheme& theme, std::vector<MapIssue>& issues);
  static void readTimes(JSONFields& fields, MapTheme& theme, std::vector<MapIssue>& issues);
  static void readRain(JSONFields& fields, MapTheme& theme, std::vector<MapIssue>& issues);
  static void readWorlds(JSONFields& fields, MapTheme& theme, std::vector<MapIssue>& issues);
  static void readPost(JSONFields& fields, MapTheme& theme, std::vector<MapIssue>& issues);
  static void readBiomes(JSONFields& fields, MapTheme& theme, std::vector<MapIssue>& issues);
  static void readZones(JSONFields& fields, MapTheme& theme, const TextureNames& textures,
                        const std::optional<RouteIDs>& routes, std::vector<MapIssue>& issues);
  // Readers of the ground surface's own keys.
  static std::optional<std::vector<GroundLayer>> readGroundLayers(JSONFields& ground,
                                                                  const TextureNames& textures,
                                                                  std::vector<MapIssue>& issues);
  static std::optional<GroundKinds> readGroundKinds(JSONFields& ground, const TextureNames& textures,
                                                    std::vector<MapIssue>& issues);
  // Reads "build" of the "shading" object.
  static std::optional<BuildPhotos> readBuildPhotos(JSONFields& shading, std::vector<MapIssue>& issues);

  // Reads a field that names some of a fixed set of choices: absent, null or
  // "any" give the empty list (any value); one text gives one value; a list
  // of texts gives its values in order without repeats. `make` turns a text
  // into a value or nothing; `choices` is the text quoted in the messages.
  template <class Make>
  static auto allowed(JSONFields& fields, std::string_view key, Make&& make, std::string_view choices)
      -> std::vector<typename decltype(make(std::string_view()))::value_type> {
    return AllowedChoices::read(fields, key, std::forward<Make>(make), choices);
  }

  friend bool operator==(const MapTheme&, const MapTheme&) = default;
};

// A stretch of a route's lap with a look of its own.
struct MapTheme::Zone {
  std::string route;
  double from = 0;    // fraction of the lap
  double to = 1;      // below `from`: the zone runs across the start line
  double blend = 40;  // metres over which the zone fades in and out
  MapTheme look;      // holds only what the zone gives
  std::optional<Indoors> indoors;
  std::optional<Gate> gate;

  Zone(std::string route, double from, double to) : route(std::move(route)), from(from), to(to) {}

  // The look gives anything of the ground or of the water.
  bool placesGround() const;
  // The look gives anything of the road.
  bool placesRoad() const;
  // Length as a fraction of the lap; 1 or more is the whole lap.
  double span() const;
  bool coversLap() const { return (from == 0 && to == 1) || span() >= 1; }

  // How strongly the zone holds at a lap position (metres, any lap), fading
  // in and out over `blend` metres centred on its edges.
  double weight(double at, double lap) const;
  // The start belongs to the zone, the end doesn't.
  bool contains(double at, double lap) const;
  // The indoor space (when there is one), then the look, over the atmosphere.
  void apply(Atmosphere& atmosphere) const;
  friend bool operator==(const Zone&, const Zone&) = default;
};

struct MapTheme::ReadResult {
  std::optional<MapTheme> theme;
  std::vector<MapIssue> issues;
};

// Hashes over every field, for themes and the records they hold.
struct MapThemeHash {
  std::size_t operator()(const MapTheme& theme) const;
  std::size_t operator()(const MapTheme::Zone& zone) const;
  std::size_t operator()(const MapTheme::Surface& surface) const;
  std::size_t operator()(const MapTheme::Indoors& indoors) const;
  std::size_t operator()(const MapTheme::Gate& gate) const;
  std::size_t operator()(const GroundKinds& kinds) const;
  std::size_t operator()(const GroundLayer& layer) const;
  std::size_t operator()(const BuildPhotos& photos) const;
};

}  // namespace tavik
