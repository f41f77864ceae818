#pragma once
#include <optional>
#include <string_view>

namespace tavik {

// The nine biomes, in their fixed order; map files name each by its identifier.
enum class Biome { coast, village, forest, desert, alpine, snow, city, grid, mars };

std::string_view fileName(Biome biome);
// The biome a map file's name stands for; any other text gives nothing.
std::optional<Biome> biomeNamed(std::string_view fileName);

}  // namespace tavik
