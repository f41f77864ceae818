#pragma once
// The map folder the folder-check and map-project benchmarks measure (and
// whose reports a core test keeps fixed): one small route map beside 128
// textures, models and billboards and 126 scenes. `scale` 1 gives 512 files
// of about 128 MiB; smaller scales shrink every file.
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "TavikCore/Container/MapWad.h"
#include "TavikCore/Model/HeightGrid.h"
#include "TavikCore/Model/MapFile.h"

namespace bench {

inline tavik::MapFile benchRouteMap(int version = 1) {
  tavik::MapFile map;
  map.format = tavik::MapWad::format;
  map.id = "bench";
  map.name = "Bench";
  map.blurb = "Round and round.";
  map.version = version;
  map.author.name = "Ann";
  map.world.box = {{0, 0}, 10'000};
  tavik::MapFile::Route route;
  route.id = "main";
  route.name = "Main";
  route.points = {{1000, 1000}, {2000, 1000}, {2000, 2000}, {1000, 2000}};
  route.legs = {{4200, 0, std::nullopt, "road"}};
  map.routes = {route};
  return map;
}

// Mostly-repeating bytes with some noise, so the zip stays under its own
// 64 MiB limit while inflate still has work to do.
inline tavik::Bytes noise(std::size_t size, std::mt19937& random) {
  tavik::Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i % 7 ? i % 251 : random());
  return bytes;
}

inline tavik::Bytes model(std::size_t size) {
  std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
  while (text.size() < size) text += "f 1 2 3\n";
  return tavik::Bytes(text.begin(), text.end());
}

inline std::map<std::string, tavik::Bytes> benchFolderFiles(double scale) {
  std::mt19937 random(5);
  std::map<std::string, tavik::Bytes> files;
  files["map.json"] = benchRouteMap().canonicalData();
  auto picture = tavik::HeightGrid::encodePNG(1024, 1024, std::vector<std::uint16_t>(1024 * 1024, 0));
  auto sized = [&](std::size_t bytes) {
    return static_cast<std::size_t>(static_cast<double>(bytes) * scale);
  };
  for (int i = 0; i < 128; ++i) {
    auto texture = picture;
    auto pad = noise(sized(500 * 1024), random);
    texture.insert(texture.end(), pad.begin(), pad.end());  // past the header: never read
    files["textures/t" + std::to_string(i) + ".png"] = texture;
    files["models/m" + std::to_string(i) + ".obj"] = model(sized(250 * 1024));
    files["billboards/b" + std::to_string(i) + ".png"] = noise(sized(250 * 1024), random);
    if (i < 126) files["scenes/s" + std::to_string(i) + ".json"] = noise(64, random);
  }
  files["props.json"] = tavik::toBytes("{}");
  return files;
}

}  // namespace bench
