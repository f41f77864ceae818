#include "Tavik_Zaza/Library/Thumbnails.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include "TavikCore/Container/MapLimits.h"
#include "TavikCore/Container/MapWad.h"
#include "TavikCore/Model/MapFile.h"

namespace tavik {

namespace {

std::optional<Bytes> readWhole(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace

Thumbnails::Sources Thumbnails::gather(const std::filesystem::path& location) {
  std::map<std::string, Bytes> files;
  std::error_code error;
  if (std::filesystem::is_directory(location, error)) {
    for (const char* name : {MapWad::mapEntry, pictureNames[0], pictureNames[1], pictureNames[2]})
      if (auto bytes = readWhole(location / name)) files.emplace(name, std::move(*bytes));
  } else {
    try {
      auto wad = MapWad::readContents(location, MapWadLimits::standard);
      files = std::move(wad.files);
    } catch (const std::exception&) {
      return {};
    }
  }
  Sources out;
  for (const char* name : pictureNames)
    if (auto found = files.find(name); found != files.end())
      out.pictures.emplace_back(name, std::move(found->second));
  if (auto map = files.find(MapWad::mapEntry); map != files.end()) out.map = std::move(map->second);
  return out;
}

std::optional<Thumbnails::Route> Thumbnails::route(ByteView mapJSON) {
  try {
    std::vector<MapIssue> warnings;
    auto map = MapFile::fromData(mapJSON, warnings);
    if (map.routes.empty()) return std::nullopt;
    // The kind of country with the most area, counted as radius squared.
    std::vector<std::pair<std::string, double>> totals;
    for (const auto& region : map.world.regions) {
      auto found =
          std::find_if(totals.begin(), totals.end(), [&](const auto& t) { return t.first == region.biome; });
      if (found == totals.end())
        totals.emplace_back(region.biome, region.radius * region.radius);
      else
        found->second += region.radius * region.radius;
    }
    std::string main = "village";
    double most = -1;
    for (const auto& [kind, total] : totals)
      if (total > most) {
        most = total;
        main = kind;
      }
    return Route{map.routes.front().points, colour(main)};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::uint32_t Thumbnails::colour(std::string_view kind) {
  static constexpr std::pair<std::string_view, std::uint32_t> table[] = {
      {"coast", 0x3FA7C9}, {"forest", 0x3E7D3A}, {"desert", 0xD9A55B}, {"alpine", 0x6F8F5E},
      {"snow", 0xBFD3E6},  {"city", 0x8A8F99},   {"grid", 0x6A2BD0},   {"mars", 0xC0562E}};
  for (const auto& [name, value] : table)
    if (name == kind) return value;
  return 0x7BAF4F;
}

std::optional<std::filesystem::path> Thumbnails::location(
    const Library::Entry& entry, const std::optional<std::filesystem::path>& builtInMaps) {
  if (entry.kind != Library::Entry::Kind::builtIn) return std::filesystem::path(entry.location);
  if (!builtInMaps) return std::nullopt;
  return *builtInMaps / entry.location;
}

LibraryRouteShape::Path LibraryRouteShape::path(double x, double y, double width, double height) const {
  if (points.size() < 3) return {};
  auto [minX, maxX] =
      std::minmax_element(points.begin(), points.end(), [](auto a, auto b) { return a.x < b.x; });
  auto [minY, maxY] =
      std::minmax_element(points.begin(), points.end(), [](auto a, auto b) { return a.y < b.y; });
  double span = std::max({maxX->x - minX->x, maxY->y - minY->y, 1.0});
  double scale = std::min(width, height) / span;
  Point2 offset{x + width / 2 - (minX->x + maxX->x) / 2 * scale,
                y + height / 2 - (minY->y + maxY->y) / 2 * scale};
  auto at = [&](std::size_t i) { return points[i % points.size()] * scale + offset; };
  auto mid = [](Point2 a, Point2 b) { return (a + b) * 0.5; };
  Path out;
  out.start = mid(at(points.size() - 1), at(0));
  for (std::size_t j = 1; j <= points.size(); ++j) out.curves.emplace_back(at(j - 1), mid(at(j - 1), at(j)));
  return out;
}

}  // namespace tavik
