#include "Tavik_Zaza/OSM/OSMBuildings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace tavik {

using AreaKind = OSMWorld::AreaKind;
using Feel = OSMBuildings::Feel;
using Roof = OSMBuildings::Roof;

namespace {

std::string_view trim(std::string_view t) {
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!t.empty() && blank(t.front())) t.remove_prefix(1);
  while (!t.empty() && blank(t.back())) t.remove_suffix(1);
  return t;
}

// The whole text as a decimal number: an optional sign, digits, fraction and exponent.
std::optional<double> number(std::string_view t) {
  if (t.empty()) return std::nullopt;
  if (t[0] == '+') {
    t.remove_prefix(1);
    if (t.empty() || t[0] == '-' || t[0] == '+') return std::nullopt;
  }
  double v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return v;
}

void eraseAll(std::string& s, std::string_view what) {
  for (auto at = s.find(what); at != std::string::npos; at = s.find(what)) s.erase(at, what.size());
}

const std::string* tag(const OSMTags& tags, const char* key) {
  auto found = tags.find(key);
  return found == tags.end() ? nullptr : &found->second;
}

std::optional<std::string_view> view(const std::string* s) {
  return s ? std::optional<std::string_view>(*s) : std::nullopt;
}

bool oneOf(std::string_view v, std::initializer_list<std::string_view> list) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

std::optional<double> levelsTag(const std::string* text, bool commas) {
  if (!text) return std::nullopt;
  std::string s = *text;
  if (commas) std::replace(s.begin(), s.end(), ',', '.');
  return number(s);
}

struct Storey {
  double height;
  double levels;
};

Storey storey(std::string_view kind, std::optional<AreaKind> landuse, double area) {
  if (OSMBuildings::houseKinds().count(kind)) return {2.8, kind == "bungalow" ? 1.0 : 2.0};
  if (OSMBuildings::smallKinds().count(kind)) return {area < 30 ? 2.5 : 2.8, 1};
  if (OSMBuildings::farmKinds().count(kind)) return {area > 150 ? 6.5 : 4.5, 1};
  if (kind == "greenhouse") return {3.2, 1};
  if (oneOf(kind, {"apartments", "dormitory"})) return {3.0, 4};
  if (oneOf(kind, {"industrial", "warehouse", "manufacture", "factory", "hangar", "storage_tank"}))
    return {area > 1500 ? 10.0 : 7.5, 1};
  if (oneOf(kind, {"church", "chapel", "cathedral", "mosque", "temple", "synagogue"}))
    return {area > 500 ? 15.0 : 9.0, 1};
  if (oneOf(kind, {"hospital", "hotel", "office"})) return {3.0, 4};
  if (oneOf(kind, {"supermarket", "retail", "sports_hall", "train_station"})) return {6.0, 1};
  if (oneOf(kind, {"commercial", "shop", "civic", "public", "government", "school", "college", "university",
                   "fire_station"}))
    return {3.0, 2};
  if (landuse == AreaKind::meadow || landuse == AreaKind::farmland) {
    if (area < 40) return {3.0, 1};
    if (area <= 300) return {3.0, 2};
    return {6.0, 1};
  }
  if (landuse == AreaKind::commercial) return {3.0, area < 60 ? 2.0 : 3.0};
  if (landuse == AreaKind::industrial) return {area > 800 ? 9.0 : 6.0, 1};
  if (area < 25) return {2.5, 1};
  if (area < 45) return {3.0, 1};
  if (area < 260) return {2.8, 2};
  if (area < 1200) return {3.0, 3};
  return {8.0, 1};
}

bool pitchedKind(std::string_view kind) {
  return OSMBuildings::houseKinds().count(kind) || OSMBuildings::farmKinds().count(kind) ||
         oneOf(kind, {"church", "chapel", "cabin", "hut", "garage", "shed"});
}

std::optional<Roof> requestedRoof(std::string_view shape, bool& final) {
  final = false;
  if (oneOf(shape, {"flat", "skillion", "lean_to"})) {
    final = true;
    return Roof::flat;
  }
  if (oneOf(shape, {"gabled", "round", "saltbox", "gambrel", "sawtooth"})) return Roof::gabled;
  if (oneOf(shape, {"hipped", "half-hipped", "side_hipped", "mansard"})) return Roof::hipped;
  if (oneOf(shape, {"pyramidal", "dome", "onion", "cone", "conical"})) return Roof::pyramidal;
  return std::nullopt;
}

Roof roofForm(const OSMTags& tags, std::string_view kind, std::optional<AreaKind> landuse, Feel feel,
              double area, double levels, double hx, double hy) {
  const std::string* shapeTag = tag(tags, "roof:shape");
  bool final = false;
  auto requested = requestedRoof(shapeTag ? std::string_view(*shapeTag) : "", final);
  if (final) return Roof::flat;
  if (!requested) {
    bool pitched;
    if (kind == "yes" && area < 320 && levels <= 3)
      pitched = !(landuse == AreaKind::industrial || landuse == AreaKind::commercial || feel == Feel::other);
    else
      pitched = pitchedKind(kind) && feel != Feel::other;
    if (!pitched) return Roof::flat;
    if (feel == Feel::temperate && area > 90 && 1.25 * hy > hx)
      requested = Roof::hipped;
    else
      requested = feel == Feel::mediterranean ? Roof::hipped : Roof::gabled;
  }
  double fill = area / std::max(1e-6, 4 * hx * hy);
  if (fill < 0.78 || hy < 1.2 || hx > 40) return Roof::flat;
  if (*requested == Roof::pyramidal) return Roof::pyramidal;
  if (1.08 * hy > hx) return Roof::pyramidal;
  return *requested;
}

OSMBuildings::Colour pick(OSMRandom& rng, const std::vector<std::uint32_t>& list) {
  return OSMColour::rgb(*rng.element(list));
}

void roofLook(OSMBuildings::Shape& s, std::string_view kind, Feel feel, OSMRandom& rng) {
  if (s.roof == Roof::flat) {
    s.roofMaterial = s.glass ? "osm-glass" : "osm-roof-flat";
    s.roofColour = pick(rng, {0x8A8884, 0x7C7A76, 0x96928A, 0x6E7074});
    return;
  }
  switch (feel) {
    case Feel::temperate:
      if (rng.unit() < 0.55) {
        s.roofColour = pick(rng, {0x4E555E, 0x5A5E66, 0x464C54});
        s.roofMaterial = "osm-roof-slate";
      } else {
        s.roofColour = pick(rng, {0x8C4A3A, 0x9A5844, 0x7E4636, 0xA0604A});
        s.roofMaterial = "osm-roof-tile";
      }
      break;
    case Feel::mediterranean:
      s.roofColour = pick(rng, {0xB4613F, 0xC0704E, 0xA85A3C, 0xBC6A48});
      s.roofMaterial = "osm-roof-pantile";
      break;
    case Feel::alpine:
      s.roofColour = pick(rng, {0x6A5A50, 0x5C5450, 0x7A6A5C, 0x606468});
      s.roofMaterial = "osm-roof-shingle";
      break;
    case Feel::other:
      s.roofColour = pick(rng, {0x5A5E66, 0x6A6460});
      s.roofMaterial = "osm-roof-slate";
      break;
  }
  if (OSMBuildings::farmKinds().count(kind) && rng.unit() < 0.5) {
    s.roofColour = pick(rng, {0x7A8086, 0x8A6A58, 0x6A7068});
    s.roofMaterial = "osm-roof-flat";
  }
}

double skirtDepth(const Geo2::Points& ring, Point2 centre, const OSMBuildings::Ground& ground) {
  auto g0 = ground ? ground(centre) : std::nullopt;
  if (!g0) return 0.8;
  double least = *g0;
  for (auto p : ring)
    if (auto g = ground(p)) least = std::min(least, *g);
  return std::min(16.0, std::max(0.8, 2 * (*g0 - least) + 0.8));
}

}  // namespace

const OSMBuildings::Kinds& OSMBuildings::houseKinds() {
  static const Kinds kinds = {"house",   "detached", "semidetached_house", "terrace", "bungalow", "farm",
                              "cottage", "villa",    "residential",        "chalet"};
  return kinds;
}

const OSMBuildings::Kinds& OSMBuildings::smallKinds() {
  static const Kinds kinds = {
      "shed",           "garage", "garages", "carport",           "hut",    "cabin",          "kiosk",
      "toilets",        "roof",   "service", "transformer_tower", "bunker", "static_caravan", "shelter",
      "allotment_house"};
  return kinds;
}

const OSMBuildings::Kinds& OSMBuildings::farmKinds() {
  static const Kinds kinds = {"barn", "farm_auxiliary", "stable",      "cowshed",
                              "sty",  "silo",           "slurry_tank", "agricultural"};
  return kinds;
}

std::optional<double> OSMBuildings::metres(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  std::string s(trim(*text));
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (s.empty()) return std::nullopt;
  double factor = 1;
  if (s.ends_with("ft") || s.ends_with("'")) {
    eraseAll(s, "ft");
    eraseAll(s, "'");
    factor = 0.3048;
  }
  eraseAll(s, "m");
  std::replace(s.begin(), s.end(), ',', '.');
  auto v = number(trim(s));
  if (!v || !(*v > 0) || !std::isfinite(*v)) return std::nullopt;
  return *v * factor;
}

std::optional<OSMBuildings::Colour> OSMBuildings::materialColour(std::string_view m, OSMRandom& rng) {
  std::vector<std::uint32_t> list;
  if (m == "brick")
    list = {0xA65A46, 0xB06A52, 0x9A5444, 0xB87A5E};
  else if (oneOf(m, {"stone", "sandstone", "limestone", "granite"}))
    list = {0xD8C8A8, 0xC8B898, 0xBCB0A0, 0xE0D4B8};
  else if (oneOf(m, {"wood", "timber_framing"}))
    list = {0x9A7A5A, 0x8A6A4C, 0xB89A78};
  else if (oneOf(m, {"concrete", "cement_block"}))
    list = {0xB8B6B0, 0xA8A6A0};
  else if (oneOf(m, {"plaster", "render", "stucco"}))
    list = {0xEEE6D6, 0xE8DCC4, 0xF2ECE0};
  else if (oneOf(m, {"metal", "steel"}))
    list = {0xA0A8B0, 0x8E969E};
  else if (oneOf(m, {"glass", "mirror"}))
    list = {0x9AB4C4};
  else
    return std::nullopt;
  return pick(rng, list);
}

std::vector<std::uint32_t> OSMBuildings::palette(std::string_view kind, std::optional<AreaKind> landuse,
                                                 Feel feel, bool tall) {
  if (tall) return {0xA8B8C4, 0xB8C0C4, 0xC8C4BC, 0x98A8B8};
  if (oneOf(kind, {"industrial", "warehouse", "manufacture", "factory", "hangar"}) ||
      landuse == AreaKind::industrial)
    return {0xA8ACB0, 0x9AA0A6, 0xB8B4A8, 0x8A9096, 0xA49C90};
  if (farmKinds().count(kind)) return {0x8A6A50, 0x9A7A58, 0xA89880, 0x7E6A5A};
  if (oneOf(kind,
            {"commercial", "retail", "office", "supermarket", "apartments", "hotel", "hospital", "school"}) ||
      landuse == AreaKind::commercial) {
    if (feel == Feel::mediterranean) return {0xEDE4D2, 0xE6D6B8, 0xF0E8D8, 0xD8C4A4, 0xE8D8C0};
    return {0xC8C4BC, 0xB8B0A4, 0xD4CFC4, 0xB0A898, 0xC09A80, 0xA8664E};
  }
  switch (feel) {
    case Feel::temperate:
      return {0xA65A46, 0xB06A52, 0x9A5444, 0xC4A882, 0xEAE2D2, 0xD8CBB0, 0xB89070, 0xE6DCC8};
    case Feel::mediterranean:
      return {0xF2EDE2, 0xE8DCC4, 0xF0E2C8, 0xE6CFA8, 0xD9B98C, 0xF4EFE6, 0xE8C8A0};
    case Feel::alpine:
      return {0xF0ECE4, 0xE8E0D4, 0xD8C8B0, 0xC8A880, 0xEDE6DA};
    case Feel::other:
      break;
  }
  return {0xD8D4CC, 0xC8C4BC, 0xB8B4AC, 0xE0DCD4};
}

std::optional<OSMBuildings::Shape> OSMBuildings::shape(const OSMWorld::Building& building, Feel feel,
                                                       std::optional<AreaKind> landuse, double distance,
                                                       const Ground& ground, OSMRandom& rng) {
  const OSMTags& tags = building.tags;
  const std::string* kindTag = tag(tags, "building");
  const std::string kind = kindTag ? *kindTag : "yes";
  if (oneOf(kind, {"roof", "ruins", "construction", "collapsed", "no", "proposed", "disused", "carport"}))
    return std::nullopt;
  if (const std::string* location = tag(tags, "location"); location && *location == "underground")
    return std::nullopt;
  const std::string* levelsText = tag(tags, "building:levels");
  if (tag(tags, "building:levels:underground") && levelsText && *levelsText == "0") return std::nullopt;

  Shape s;
  s.ring = Geo2::anticlockwise(Geo2::simplifyRing(building.ring, 0.35));
  if (s.ring.size() < 3) return std::nullopt;
  s.area = Geo2::area(s.ring);
  if (s.area < 6) return std::nullopt;
  s.box = Geo2::orientedBox(s.ring);
  const double hx = s.box.half.x, hy = s.box.half.y;

  const double taggedLevels = levelsTag(levelsText, true).value_or(0);
  const bool tagged = taggedLevels > 0 && taggedLevels < 200;
  const double roofLevels = levelsTag(tag(tags, "roof:levels"), false).value_or(0);
  const std::string* material = tag(tags, "building:material");
  s.glass = kind == "greenhouse" || (material && *material == "glass" && s.area < 400);

  const Storey st = storey(kind, landuse, s.area);
  const double levels = tagged ? taggedLevels : st.levels;
  s.wall = tagged && st.height > 4 ? 3 * levels : st.height * levels;
  s.wall += levels > 1 ? 0.4 : 0.2;
  bool heightTagged = false;
  if (auto h = metres(view(tag(tags, "height"))); h && *h > 1.5 && *h < 900) {
    s.wall = *h;
    heightTagged = true;
  }

  s.roof = roofForm(tags, kind, landuse, feel, s.area, levels, hx, hy);
  if (s.roof != Roof::flat) {
    double f = feel == Feel::alpine ? 0.55 : feel == Feel::mediterranean ? 0.42 : 0.75;
    s.rise = std::min(6.0, f * hy);
    if (auto r = metres(view(tag(tags, "roof:height"))); r && *r < 15) s.rise = *r;
    if (roofLevels > 0 && 2.5 * roofLevels > s.rise) s.rise = std::min(1.2 * hy, 2.5 * roofLevels);
    if (heightTagged) s.wall = std::max(2.2, s.wall - s.rise);
    s.ring = s.box.corners();
    if (oneOf(kind, {"church", "chapel", "cathedral"}) && s.roof == Roof::gabled)
      s.rise = std::min(10.0, 1.1 * hy);
  }

  const std::string* colourTag = tag(tags, "building:colour");
  if (!colourTag) colourTag = tag(tags, "colour");
  if (auto c = OSMColour::parse(view(colourTag))) {
    s.wallColour = *c;
  } else if (auto m = material ? materialColour(*material, rng) : std::nullopt) {
    s.wallColour = *m;
  } else {
    s.wallColour = pick(rng, palette(kind, landuse, feel, s.wall > 30));
  }
  roofLook(s, kind, feel, rng);
  if (auto c = OSMColour::parse(view(tag(tags, "roof:colour")))) s.roofColour = *c;
  if (s.glass) {
    s.roofMaterial = "osm-glass";
    s.roofColour = OSMColour::rgb(0xD8E6E4);
    s.wallColour = OSMColour::rgb(0xDCE8E6);
  }

  s.centre = Geo2::centroid(s.ring);
  s.skirt = skirtDepth(s.ring, s.centre, ground);
  s.wall = std::max(2.0, s.wall);
  if (const std::string* name = tag(tags, "name")) s.name = *name;
  s.id = building.id;
  s.distance = distance;
  return s;
}

}  // namespace tavik
