#pragma once
// The scenery's model files as Wavefront OBJ text: comment header, object
// parts with a pivot comment, meshes whose vertices carry a colour and a
// texture coordinate, and one number format for every number written.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik {

struct OBJText {
  using Triple = std::array<double, 3>;
  using Pair = std::array<double, 2>;

  std::string text;
  std::int64_t vertexCount = 0;
  std::int64_t triangleCount = 0;
  std::string material;  // the last "usemtl"; empty after a part line

  explicit OBJText(const std::vector<std::string>& header = {});

  void part(std::string_view name, const std::optional<Triple>& pivot = std::nullopt);
  // Writes nothing for no positions or fewer than three indices.
  void mesh(std::string_view materialName, const std::vector<Triple>& positions,
            const std::vector<Triple>& colours, const std::vector<Pair>& uvs,
            const std::vector<std::uint32_t>& triangles);

  // `value` to `decimals` places, halves away from zero, trailing zeros and a
  // bare point left off; "0" for zero, for -0.004 at 2 places and for values
  // that are not finite. Magnitudes past the 64-bit range are clamped to it.
  static std::string n(double value, int decimals);
  static void appendNumber(std::string& out, double value, int decimals);
};

// Colours are red, green and blue from 0 to 1.
struct OSMColour {
  using Colour = std::array<double, 3>;
  static Colour rgb(std::uint32_t value);
  // A "#rgb" or "#rrggbb" code or one of the colour names, or nothing.
  static std::optional<Colour> parse(std::optional<std::string_view> text);
};

}  // namespace tavik
