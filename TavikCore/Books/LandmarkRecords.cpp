#include "TavikCore/Books/LandmarkRecords.h"

#include <algorithm>
#include <cmath>

#include "TavikCore/Models/MapProps.h"

namespace tavik {

namespace {

using book::fail;

constexpr double farthestPathPoint = 100'000;

template <std::size_t N>
std::array<double, N> fixed(JSONFields& f, std::string_view key) {
  const auto list = LandmarkBook::numbers(f.need(key), f.at(key), N);
  std::array<double, N> out{};
  std::ranges::copy(list, out.begin());
  return out;
}

std::vector<Point3> pathPoints(const JSONValue& value, const std::string& path) {
  return JSONValue::list(value, path,
                         [](const JSONValue& v, const std::string& p) { return JSONValue::point3(v, p); });
}

bool withinPathReach(const Point3& p) {
  return std::max({std::abs(p.x), std::abs(p.y), std::abs(p.height)}) <= farthestPathPoint;
}

std::map<std::string, std::vector<Point3>> sitePaths(JSONFields& f) {
  std::map<std::string, std::vector<Point3>> out;
  const JSONObject* paths = book::keyed(f, "paths", "paths is { \"name\": [[x, y, z], \u2026] }, up to 16",
                                        {0, 16, "paths is { \"name\": [[x, y, z], \u2026] }, up to 16"});
  if (!paths) return out;
  book::eachEntry(*paths, f.at("paths"),
                  [&](const std::string& name, const JSONValue& v, const std::string& path) {
                    auto points = pathPoints(v, path);
                    if (!book::isName(name) || points.size() < 2 || points.size() > 4096 ||
                        !std::ranges::all_of(points, withinPathReach))
                      fail(path, "a path is a name and 2\u20134,096 points within 100 km");
                    out.emplace(name, std::move(points));
                  });
  return out;
}

LandmarkBook::Board::Slide slide(const JSONValue& v, const std::string& path, std::int64_t pictures) {
  using Slide = LandmarkBook::Board::Slide;
  if (v.asNumber()) {
    const std::int64_t n = JSONValue::integer(v, path);
    if (n < 0 || n >= pictures) fail(path, "a picture's number, 0\u2013" + std::to_string(pictures - 1));
    return {Slide::Kind::picture, n};
  }
  static constexpr std::array<std::pair<std::string_view, Slide::Kind>, 4> live = {
      {{"go", Slide::Kind::go},
       {"standing", Slide::Kind::standing},
       {"here", Slide::Kind::here},
       {"billboard", Slide::Kind::billboard}}};
  if (const std::string* text = v.asString())
    for (const auto& [name, kind] : live)
      if (*text == name) return {kind, 0};
  fail(path, "a picture's number, or go, standing, here or billboard");
}

bool isTextureName(std::string_view text) {
  return text.ends_with(".png") && book::isName(text.substr(0, text.size() - 4));
}

}  // namespace

std::vector<double> LandmarkBook::numbers(const JSONValue& value, const std::string& path,
                                          std::size_t count) {
  auto list = JSONValue::list(
      value, path, [](const JSONValue& v, const std::string& p) { return JSONValue::number(v, p); });
  if (list.size() != count ||
      !std::ranges::all_of(list, [](double x) { return book::inRange(x, -100'000, 100'000); }))
    fail(path, "expected " + std::to_string(count) + " numbers");
  return list;
}

LandmarkBook::Placed LandmarkRecords::placed(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  LandmarkBook::Placed p;
  p.model = f.string("model");
  p.far = f.optString("far");
  if (!MapProps::validRef(p.model) || (p.far && !MapProps::validRef(*p.far)))
    fail(f.at("model"), "a model is its name, or \"library:name\"");
  p.routes = f.strings("routes");
  p.at = f.point("at");
  p.y = f.number("y");
  p.yaw = f.number("yaw", 0);
  p.table = f.boolean("table", true);
  refuseUnknownKeys(f, "isn't a field of a placed model (model, far, routes, at, y, yaw, table)");
  return p;
}

LandmarkBook::Site LandmarkRecords::site(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  LandmarkBook::Site s;
  s.kind = f.string("kind");
  s.at = f.point("at");
  book::nearOrigin(s.at, f.at("at"));
  s.y = book::anyNumber(f, "y");
  s.lift = f.number("lift", 0);
  s.yaw = f.number("yaw", 0);
  s.height = f.number("height", 10);
  s.routes = f.strings("routes");
  if ((s.y && std::abs(*s.y) > 20'000) || std::abs(s.lift) > 1'000 || std::abs(s.yaw) > 3'600 ||
      !book::inRange(s.height, 0, 2'000))
    fail(path, "y within 20 km, lift within 1,000 m, yaw -3600\u20133600 degrees, height 0\u20132,000 m");
  if (!std::ranges::all_of(s.routes, book::isName)) fail(f.at("routes"), "routes are the map's routes' ids");
  s.paths = sitePaths(f);
  refuseUnknownKeys(f, "isn't a field of a site (kind, at, y, lift, yaw, height, routes, paths)");
  return s;
}

LandmarkBook::Sign LandmarkRecords::sign(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  LandmarkBook::Sign s;
  s.at = fixed<3>(f, "at");
  s.size = fixed<2>(f, "size");
  s.style = f.string("style");
  s.text = f.string("text");
  s.yaw = f.number("yaw", 0);
  s.routes = f.strings("routes");
  if (!book::isName(s.style) || !book::charactersWithin(s.text, 1, 80) || s.routes.size() > 32)
    fail(path, "a sign's style is a name, its text 1\u201380 characters, up to 32 routes");
  refuseUnknownKeys(f, "isn't a field of a sign (style, text, at, yaw, size, routes)");
  return s;
}

LandmarkBook::Board LandmarkRecords::board(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  LandmarkBook::Board b;
  b.textures = f.strings("textures");
  if (b.textures.size() > 16 || !std::ranges::all_of(b.textures, isTextureName))
    fail(f.at("textures"), "up to 16 pictures in textures/ (name.png)");
  b.frames = book::integer(f, "frames", 1, 1, 8, "1\u20138 pictures to a texture");
  const std::int64_t pictures = b.pictures();
  b.program =
      JSONValue::list(f.need("program"), f.at("program"),
                      [&](const JSONValue& v, const std::string& p) { return slide(v, p, pictures); });
  if (b.program.empty() || b.program.size() > 64) fail(f.at("program"), "1\u201364 slides");
  b.centre = fixed<3>(f, "centre");
  b.dwell = f.number("dwell", 4);
  b.here = f.optString("here").value_or("");
  b.range = f.number("range", 900);
  // Both faults are reported at .dwell: stored maps and the validator rely on that path.
  if (!book::inRange(b.dwell, 0.5, 600) || !book::charactersWithin(b.here, 0, 40))
    fail(f.at("dwell"), "dwell is 0.5\u2013600 seconds, here up to 40 characters");
  refuseUnknownKeys(f, "isn't a field of a board (textures, frames, program, dwell, here, centre, range)");
  return b;
}

}  // namespace tavik
