#include "TavikWorld/City/CityData.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "TavikCore/Courses/LockedBox.h"
#include "TavikCore/Library/MapLibrary.h"
#include "TavikCore/Models/ModelFiles.h"
#include "TavikCore/Setup/LaunchFlags.h"
#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikModelKit/Library/ModelLibrary.h"

namespace tavik {
namespace {

// A city at the validator's limits stays well inside both.
constexpr std::int64_t maxCityBytes = 256 << 20;
constexpr std::int64_t maxCityValues = 64'000'000;

[[noreturn]] void refuse(const std::string& what) {
  throw CityData::Unreadable(what);
}

// Typed, strict access to one JSON object of the file.
class Fields {
 public:
  Fields(const JSONValue& v, std::string path) : path_(std::move(path)) {
    obj_ = v.asObject();
    if (!obj_) refuse(path_ + " is not an object");
  }
  // Missing and null read alike.
  const JSONValue* find(const char* key) const {
    const JSONValue* v = obj_->find(key);
    return v && v->kind() != JSONValue::Kind::null ? v : nullptr;
  }
  const JSONValue& need(const char* key) const {
    const JSONValue* v = find(key);
    if (!v) refuse(at(key) + " is missing");
    return *v;
  }
  std::string at(const char* key) const { return path_ + "." + key; }

 private:
  const JSONObject* obj_ = nullptr;
  std::string path_;
};

double number(const JSONValue& v, const std::string& path) {
  const double* d = v.asNumber();
  if (!d) refuse(path + " is not a number");
  return *d;
}

// A record whose code no 64-bit integer holds is left out, not the file.
struct SkipRecord {};

std::int64_t whole(const JSONValue& v, const std::string& path) {
  double d = number(v, path);
  if (d != std::trunc(d)) refuse(path + " is not a whole number");
  if (!(d >= -9.2233720368547758e18 && d < 9.2233720368547758e18)) throw SkipRecord{};
  return static_cast<std::int64_t>(d);
}

bool boolean(const JSONValue& v, const std::string& path) {
  const bool* b = v.asBool();
  if (!b) refuse(path + " is not true or false");
  return *b;
}

std::string text(const JSONValue& v, const std::string& path) {
  const std::string* s = v.asString();
  if (!s) refuse(path + " is not text");
  return *s;
}

const JSONArray& array(const JSONValue& v, const std::string& path) {
  const JSONArray* a = v.asArray();
  if (!a) refuse(path + " is not a list");
  return *a;
}

// The first two numbers of each point; every element must be a number.
CityData::Line ring(const JSONValue& v, const std::string& path) {
  CityData::Line out;
  const JSONArray& pts = array(v, path);
  out.reserve(pts.size());
  for (const auto& p : pts) {
    const JSONArray& nums = array(p, path);
    for (const auto& n : nums) number(n, path);
    if (nums.size() < 2) refuse(path + " has a point with fewer than two numbers");
    out.push_back({*nums[0].asNumber(), *nums[1].asNumber()});
  }
  return out;
}

template <class Read>
auto list(const JSONValue& v, const std::string& path, Read read) {
  std::vector<decltype(read(v, path))> out;
  const JSONArray& items = array(v, path);
  out.reserve(items.size());
  for (const auto& item : items) try {
      out.push_back(read(item, path + "[]"));
    } catch (const SkipRecord&) {
    }
  return out;
}

CityData::Polygon polygon(const JSONValue& v, const std::string& path) {
  Fields f(v, path);
  CityData::Polygon p;
  p.ring = ring(f.need("p"), f.at("p"));
  if (const auto* n = f.find("n")) p.name = text(*n, f.at("n"));
  return p;
}

CityData::Building building(const JSONValue& v, const std::string& path) {
  Fields f(v, path);
  CityData::Building b;
  b.ring = ring(f.need("p"), f.at("p"));
  b.height = number(f.need("h"), f.at("h"));
  b.style = whole(f.need("s"), f.at("s"));
  b.hipped = whole(f.need("r"), f.at("r")) == 1;
  if (const auto* m = f.find("m")) b.minHeight = number(*m, f.at("m"));
  if (const auto* n = f.find("n")) b.name = text(*n, f.at("n"));
  if (const auto* k = f.find("k")) b.kind = whole(*k, f.at("k"));
  return b;
}

CityData::Bridge bridge(const JSONValue& v, const std::string& path) {
  Fields f(v, path);
  return {text(f.need("n"), f.at("n")), text(f.need("k"), f.at("k")), ring(f.need("p"), f.at("p")),
          boolean(f.need("ridden"), f.at("ridden"))};
}

bool flag(const Fields& f, const char* key) {
  const auto* v = f.find(key);
  return v && whole(*v, f.at(key)) == 1;
}

CityData::Rail rail(const JSONValue& v, const std::string& path) {
  Fields f(v, path);
  CityData::Rail r;
  r.line = ring(f.need("p"), f.at("p"));
  if (const auto* n = f.find("n")) text(*n, f.at("n"));
  if (const auto* z = f.find("z"))
    r.rise = list(*z, f.at("z"), [](const JSONValue& x, const std::string& p) { return number(x, p); });
  else
    r.rise.assign(r.line.size(), 6.5);
  r.bridge = flag(f, "b");
  r.service = flag(f, "s");
  return r;
}

CityData::Footprint footprint(const JSONValue& v, const std::string& path) {
  Fields f(v, path);
  return {text(f.need("k"), f.at("k")), ring(f.need("p"), f.at("p"))};
}

CityData::Station station(const JSONValue& v, const std::string& path) {
  Fields f(v, path);
  return {text(f.need("k"), f.at("k")),
          text(f.need("n"), f.at("n")),
          {number(f.need("x"), f.at("x")), number(f.need("y"), f.at("y"))},
          number(f.need("yaw"), f.at("yaw"))};
}

CityData::Platform platform(const JSONValue& v, const std::string& path) {
  Fields f(v, path);
  return {ring(f.need("p"), f.at("p")), number(f.need("z"), f.at("z")), flag(f, "c")};
}

CityData::Street street(const JSONValue& v, const std::string& path) {
  Fields f(v, path);
  return {ring(f.need("p"), f.at("p")), number(f.need("w"), f.at("w")), flag(f, "n")};
}

// [x, y, height, spread, kind]: short entries are dropped, and so is an
// entry whose kind no 64-bit integer holds.
std::vector<CityData::Tree> treeEntries(const JSONValue& v, const std::string& path) {
  std::vector<CityData::Tree> out;
  for (const auto& entry : array(v, path)) {
    const JSONArray& n = array(entry, path);
    for (const auto& x : n) number(x, path);
    if (n.size() < 2) continue;
    CityData::Tree t;
    t.at = {*n[0].asNumber(), *n[1].asNumber()};
    if (n.size() > 2) t.height = *n[2].asNumber();
    if (n.size() > 3) t.spread = *n[3].asNumber();
    if (n.size() > 4) {
      double k = std::trunc(*n[4].asNumber());
      if (!(k >= -9.2233720368547758e18 && k < 9.2233720368547758e18)) continue;
      t.kind = static_cast<std::int64_t>(k);
    }
    out.push_back(t);
  }
  return out;
}

template <class Read>
auto optionalList(const Fields& f, const char* key, Read read) {
  using Item = decltype(read(std::declval<const JSONValue&>(), std::string()));
  if (const auto* v = f.find(key)) return list(*v, f.at(key), read);
  return std::vector<Item>{};
}

LockedBox<std::map<std::string, CityData>>& cache() {
  static LockedBox<std::map<std::string, CityData>> box({});
  return box;
}

bool plainName(const std::string& key) {
  return !key.empty() && key != "." && key != ".." && key.find('/') == std::string::npos &&
         key.find('\\') == std::string::npos && key.find('\0') == std::string::npos;
}

}  // namespace

std::string CityData::capitalised(std::string_view text) {
  std::string out(text);
  bool start = true;
  for (char& c : out) {
    bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    if (space) {
      start = true;
      continue;
    }
    c = start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
              : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    start = false;
  }
  return out;
}

CityData CityData::read(ByteView bytes) {
  JSONValue::ParseLimits limits;
  limits.values = maxCityValues;
  JSONValue root;
  try {
    root = JSONValue::parse(bytes, limits);
  } catch (const std::exception& e) {
    refuse(e.what());
  }
  Fields f(root, "city");
  auto rings = [](const JSONValue& v, const std::string& p) { return ring(v, p); };
  CityData c;
  c.lap = number(f.need("lap"), f.at("lap"));
  c.route = ring(f.need("route"), f.at("route"));
  c.river = list(f.need("thames"), f.at("thames"), rings);
  c.riverCentre = ring(f.need("thamesCentre"), f.at("thamesCentre"));
  c.lakes = list(f.need("lakes"), f.at("lakes"), polygon);
  c.buildings = list(f.need("buildings"), f.at("buildings"), building);
  c.greens = list(f.need("greens"), f.at("greens"), polygon);
  c.trees = treeEntries(f.need("trees"), f.at("trees"));
  c.bridges = list(f.need("bridges"), f.at("bridges"), bridge);
  c.rails = list(f.need("rails"), f.at("rails"), rail);
  c.footprints = list(f.need("footprints"), f.at("footprints"), footprint);
  c.stations = optionalList(f, "stations", station);
  c.walls = optionalList(f, "walls", polygon);
  c.islands = optionalList(f, "islands", rings);
  c.streets = optionalList(f, "streets", street);
  c.platforms = optionalList(f, "platforms", platform);
  c.gardens = optionalList(f, "gardens", rings);
  c.paved = optionalList(f, "paved", rings);
  c.parkland = optionalList(f, "parkland", rings);
  return c;
}

std::optional<std::filesystem::path> CityData::locate(const std::string& key, std::string_view suffix) {
  if (auto url = MapLibrary::dataURL(key, suffix); url && std::filesystem::is_regular_file(*url)) return url;
  if (key.rfind("zaza/", 0) == 0) return std::nullopt;
  // Anything but a plain name could reach outside the resources.
  if (!plainName(key)) return std::nullopt;
  auto root = ModelLibrary::resources();
  if (!root) return std::nullopt;
  std::string file = key + std::string(suffix) + ".json";
  std::error_code ec;
  if (std::filesystem::is_regular_file(*root / file, ec)) return *root / file;
  std::filesystem::path nested = *root / capitalised(key) / file;
  if (std::filesystem::is_regular_file(nested, ec)) return nested;
  return std::nullopt;
}

std::optional<CityData> CityData::load(const RouteDesign& design) {
  if (!design.dataFile) return std::nullopt;
  const std::string& key = *design.dataFile;
  auto hit = cache().withLock([&](auto& m) -> std::optional<CityData> {
    auto it = m.find(key);
    if (it == m.end()) return std::nullopt;
    return it->second;
  });
  if (hit) return hit;
  std::optional<CityData> city;
  if (auto file = locate(key, ""))
    if (auto bytes = ModelFiles::read(*file, maxCityBytes)) try {
        city = read(ByteView(*bytes));
      } catch (const Unreadable&) {
      }
  if (!city) {
    if (LaunchFlags::shared().perf()) {
      std::printf("[city] no data for %s\n", key.c_str());
      std::fflush(stdout);
    }
    return std::nullopt;
  }
  cache().withLock([&](auto& m) { m.insert_or_assign(key, *city); });
  return city;
}

}  // namespace tavik
