#include "TavikWorld/City/CityDetail.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "TavikCore/Courses/LockedBox.h"
#include "TavikCore/Models/ModelFiles.h"
#include "TavikCore/Setup/LaunchFlags.h"
#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikWorld/City/CityData.h"

namespace tavik {
namespace {

constexpr double pi = 3.14159265358979323846;
constexpr std::int64_t maxDetailBytes = 128 << 20;

[[noreturn]] void refuse(const std::string& what) {
  throw CityDetail::Unreadable(what);
}

const JSONArray& array(const JSONValue& v, const std::string& path) {
  const JSONArray* a = v.asArray();
  if (!a) refuse(path + " is not a list");
  return *a;
}

// A record's numbers; anything but numbers refuses the file.
std::vector<double> numbers(const JSONValue& v, const std::string& path) {
  std::vector<double> out;
  for (const auto& n : array(v, path)) {
    const double* d = n.asNumber();
    if (!d) refuse(path + " holds something other than numbers");
    out.push_back(*d);
  }
  return out;
}

// A code truncated toward zero; none when no 64-bit integer holds it, so
// the record is skipped.
std::optional<std::int64_t> code(double v) {
  double t = std::trunc(v);
  if (!(t >= -9.2233720368547758e18 && t < 9.2233720368547758e18)) return std::nullopt;
  return static_cast<std::int64_t>(t);
}

Point2 ahead(Point2 at, double degrees) {
  double theta = degrees * pi / 180;
  return {at.x + std::cos(theta), at.y + std::sin(theta)};
}

std::vector<Point2> points(const JSONValue& v, const std::string& path) {
  std::vector<Point2> out;
  for (const auto& p : array(v, path)) {
    auto n = numbers(p, path);
    if (n.size() < 2) refuse(path + " has a point with fewer than two numbers");
    out.push_back({n[0], n[1]});
  }
  return out;
}

class Reader {
 public:
  explicit Reader(const JSONValue& root) {
    obj_ = root.asObject();
    if (!obj_) refuse("a detail file is an object");
  }
  const JSONValue* find(const char* key) const {
    const JSONValue* v = obj_->find(key);
    return v && v->kind() != JSONValue::Kind::null ? v : nullptr;
  }
  // Each record of a list of number lists, as its numbers.
  template <class Make>
  void records(const char* key, Make make) const {
    if (const JSONValue* v = find(key))
      for (const auto& r : array(*v, key)) make(numbers(r, key));
  }

 private:
  const JSONObject* obj_ = nullptr;
};

std::vector<CityDetail::Aligned> aligned(const Reader& r, const char* key, std::size_t least, bool coded) {
  std::vector<CityDetail::Aligned> out;
  r.records(key, [&](const std::vector<double>& c) {
    if (c.size() < least) return;
    std::int64_t kind = 0;
    if (coded) {
      auto k = code(c[4]);
      if (!k) return;
      kind = *k;
    }
    out.push_back({{c[0], c[1]}, ahead({c[0], c[1]}, c[2]), c[3], kind});
  });
  return out;
}

std::vector<CityDetail::Spot> spots(const Reader& r, const char* key, bool named) {
  std::vector<CityDetail::Spot> out;
  r.records(key, [&](const std::vector<double>& c) {
    if (c.size() < 2) return;
    CityDetail::Spot s{{c[0], c[1]}, c.size() > 2 ? c[2] : 0, c.size() > 3 ? c[3] : 0, -1};
    if (named && c.size() > 3) {
      auto n = code(c[3]);
      if (!n) return;
      s.name = *n;
    }
    out.push_back(s);
  });
  return out;
}

GroundPoint unit(GroundPoint d) {
  float len = d.length();
  return len > 1e-5f ? d / len : GroundPoint{1, 0};
}

}  // namespace

CityDetail CityDetail::read(ByteView bytes) {
  JSONValue root;
  try {
    root = JSONValue::parse(bytes);
  } catch (const std::exception& e) {
    refuse(e.what());
  }
  Reader r(root);
  CityDetail d;
  if (const JSONValue* names = r.find("names"))
    for (const auto& n : array(*names, "names")) {
      const std::string* s = n.asString();
      if (!s) refuse("names holds something other than texts");
      d.names.push_back(*s);
    }
  d.signals = aligned(r, "signals", 4, false);
  d.crossings = aligned(r, "crossings", 5, true);
  d.stops = spots(r, "stops", true);
  d.postboxes = spots(r, "postboxes", false);
  d.benches = spots(r, "benches", false);
  d.bollards = spots(r, "bollards", false);
  d.bikeParking = spots(r, "bikeParking", false);
  d.bins = spots(r, "bins", false);
  d.cabinets = spots(r, "cabinets", false);
  d.lamps = spots(r, "lamps", false);
  d.flagpoles = spots(r, "flagpoles", false);
  d.clocks = spots(r, "clocks", false);
  d.phones = spots(r, "phones", false);
  d.fountains = spots(r, "fountains", false);
  d.hire = spots(r, "hire", true);
  d.statues = spots(r, "statues", true);
  if (const JSONValue* v = r.find("barriers"))
    for (const auto& item : array(*v, "barriers")) {
      const JSONObject* o = item.asObject();
      if (!o) refuse("barriers holds something other than objects");
      const JSONValue* k = o->find("k");
      const JSONValue* p = o->find("p");
      const JSONValue* h = o->find("h");
      if (!k || !k->asNumber() || std::trunc(*k->asNumber()) != *k->asNumber())
        refuse("a barrier needs a whole k");
      if (!p) refuse("a barrier needs its points");
      if (h && h->kind() != JSONValue::Kind::null && !h->asNumber()) refuse("a barrier's h is a number");
      auto line = points(*p, "barriers");
      auto kind = code(*k->asNumber());
      if (line.size() < 2 || !kind) continue;
      d.barriers.push_back({*kind, h && h->asNumber() ? *h->asNumber() : 0, std::move(line)});
    }
  r.records("pitches", [&](const std::vector<double>& c) {
    if (c.size() < 7) return;
    auto sport = code(c[5]);
    auto surface = code(c[6]);
    if (!sport || !surface) return;
    d.pitches.push_back({{c[0], c[1]}, ahead({c[0], c[1]}, c[4]), c[2], c[3], *sport, *surface});
  });
  if (const JSONValue* v = r.find("playgrounds"))
    for (const auto& item : array(*v, "playgrounds")) {
      const JSONObject* o = item.asObject();
      if (!o || !o->find("p")) refuse("a playground needs its points");
      auto ring = points(*o->find("p"), "playgrounds");
      if (ring.size() >= 3) d.playgrounds.push_back(std::move(ring));
    }
  d.bandstands = spots(r, "bandstands", false);
  d.kiosks = spots(r, "kiosks", false);
  r.records("shops", [&](const std::vector<double>& c) {
    if (c.size() < 6) return;
    auto kind = code(c[4]);
    auto name = code(c[5]);
    if (!kind || !name) return;
    d.shops.push_back({{c[0], c[1]}, ahead({c[0], c[1]}, c[2]), c[3], *kind, *name});
  });
  return d;
}

CityDetail::World::World(const CityDetail& d, float scale, const Place& place) {
  auto nameOf = [&](std::int64_t i) -> std::optional<std::string> {
    if (i < 0 || i >= static_cast<std::int64_t>(d.names.size())) return std::nullopt;
    return d.names[static_cast<std::size_t>(i)];
  };
  auto alignedIn = [&](const std::vector<CityDetail::Aligned>& in) {
    std::vector<Aligned> out;
    out.reserve(in.size());
    for (const auto& a : in) {
      GroundPoint at = place(a.at);
      out.push_back({at, unit(place(a.ahead) - at), static_cast<float>(a.halfWidth) * scale, a.kind});
    }
    return out;
  };
  auto spotsIn = [&](const std::vector<CityDetail::Spot>& in) {
    std::vector<Spot> out;
    out.reserve(in.size());
    for (const auto& s : in)
      out.push_back({place(s.at), static_cast<float>(s.a), static_cast<float>(s.b), nameOf(s.name)});
    return out;
  };
  signals = alignedIn(d.signals);
  crossings = alignedIn(d.crossings);
  stops = spotsIn(d.stops);
  postboxes = spotsIn(d.postboxes);
  benches = spotsIn(d.benches);
  bollards = spotsIn(d.bollards);
  bikeParking = spotsIn(d.bikeParking);
  bins = spotsIn(d.bins);
  cabinets = spotsIn(d.cabinets);
  lamps = spotsIn(d.lamps);
  flagpoles = spotsIn(d.flagpoles);
  clocks = spotsIn(d.clocks);
  phones = spotsIn(d.phones);
  fountains = spotsIn(d.fountains);
  hire = spotsIn(d.hire);
  statues = spotsIn(d.statues);
  for (const auto& b : d.barriers) {
    Barrier out{b.kind, static_cast<float>(b.height), {}};
    for (const auto& p : b.line) out.line.push_back(place(p));
    barriers.push_back(std::move(out));
  }
  for (const auto& p : d.pitches) {
    GroundPoint c = place(p.centre);
    pitches.push_back({c, unit(place(p.ahead) - c), static_cast<float>(p.halfLength) * scale,
                       static_cast<float>(p.halfWidth) * scale, p.sport, p.surface});
  }
  for (const auto& ring : d.playgrounds) {
    std::vector<GroundPoint> out;
    for (const auto& p : ring) out.push_back(place(p));
    playgrounds.push_back(std::move(out));
  }
  bandstands = spotsIn(d.bandstands);
  kiosks = spotsIn(d.kiosks);
  for (const auto& s : d.shops) {
    auto name = nameOf(s.name);
    if (!name) continue;
    GroundPoint at = place(s.at);
    shops.push_back({at, unit(place(s.out) - at), static_cast<float>(s.width) * scale, s.kind, *name});
  }
}

std::optional<CityDetail> CityDetail::load(const RouteDesign& design) {
  if (!design.dataFile) return std::nullopt;
  const std::string& key = *design.dataFile;
  static LockedBox<std::map<std::string, std::optional<CityDetail>>> cache({});
  auto hit = cache.withLock([&](auto& m) -> std::optional<std::optional<CityDetail>> {
    auto it = m.find(key);
    if (it == m.end()) return std::nullopt;
    return it->second;
  });
  if (hit) return *hit;
  std::optional<CityDetail> detail;
  if (key.rfind("zaza/", 0) != 0)
    if (auto file = CityData::locate(key, "-detail"))
      if (auto bytes = ModelFiles::read(*file, maxDetailBytes)) try {
          detail = read(ByteView(*bytes));
        } catch (const Unreadable&) {
        }
  if (!detail && LaunchFlags::shared().perf()) {
    std::printf("[detail] no street detail for %s\n", key.c_str());
    std::fflush(stdout);
  }
  cache.withLock([&](auto& m) { m.insert_or_assign(key, detail); });
  return detail;
}

}  // namespace tavik
