#include "Tavik_Zaza/OSM/OBJText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

namespace tavik {

OBJText::OBJText(const std::vector<std::string>& header) {
  text.reserve(65536);
  for (const auto& line : header) {
    text += "# ";
    text += line;
    text += '\n';
  }
}

void OBJText::part(std::string_view name, const std::optional<Triple>& pivot) {
  text += "o ";
  text += name;
  text += '\n';
  if (pivot) {
    text += "# pivot ";
    for (int k = 0; k < 3; ++k) {
      if (k) text += ' ';
      appendNumber(text, (*pivot)[k], 2);
    }
    text += '\n';
  }
  material.clear();
}

void OBJText::mesh(std::string_view materialName, const std::vector<Triple>& positions,
                   const std::vector<Triple>& colours, const std::vector<Pair>& uvs,
                   const std::vector<std::uint32_t>& triangles) {
  if (positions.empty() || triangles.size() <= 2) return;
  std::string line;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const Triple& p = positions[i];
    Triple c = i < colours.size() ? colours[i] : Triple{1, 1, 1};
    line = "v";
    for (double v : p) line += ' ', appendNumber(line, v, 2);
    for (double v : c) line += ' ', appendNumber(line, v, 3);
    line += '\n';
    text += line;
  }
  for (std::size_t i = 0; i < positions.size(); ++i) {
    Pair t = i < uvs.size() ? uvs[i] : Pair{0, 0};
    line = "vt ";
    appendNumber(line, t[0], 4);
    line += ' ';
    appendNumber(line, t[1], 4);
    line += '\n';
    text += line;
  }
  if (material.empty() || material != materialName) {
    text += "usemtl ";
    text += materialName;
    text += '\n';
    material = materialName;
  }
  for (std::size_t k = 0; k + 2 < triangles.size(); k += 3) {
    line = "f";
    for (std::size_t c = 0; c < 3; ++c) {
      std::string i = std::to_string(static_cast<std::int64_t>(triangles[k + c]) + vertexCount + 1);
      line += ' ';
      line += i;
      line += '/';
      line += i;
    }
    line += '\n';
    text += line;
  }
  vertexCount += static_cast<std::int64_t>(positions.size());
  triangleCount += static_cast<std::int64_t>(triangles.size() / 3);
}

std::string OBJText::n(double value, int decimals) {
  std::string out;
  appendNumber(out, value, decimals);
  return out;
}

void OBJText::appendNumber(std::string& out, double value, int decimals) {
  if (!std::isfinite(value)) {
    out += '0';
    return;
  }
  double scaled = std::round(value * std::pow(10.0, decimals));  // halves away from zero
  constexpr double limit = 9223372036854775807.0;
  scaled = std::clamp(scaled, -limit, limit);
  if (scaled == 0) {
    out += '0';
    return;
  }
  bool negative = scaled < 0;
  std::uint64_t r = static_cast<std::uint64_t>(negative ? -scaled : scaled);
  char digits[32];
  int count = 0;
  while (r > 0) {
    digits[count++] = static_cast<char>('0' + r % 10);
    r /= 10;
  }
  while (count <= decimals) digits[count++] = '0';  // at least one integer digit
  int last = 0;                                     // lowest fraction digit kept
  while (last < decimals && digits[last] == '0') ++last;
  if (negative) out += '-';
  for (int k = count - 1; k >= decimals; --k) out += digits[k];
  if (last < decimals) {
    out += '.';
    for (int k = decimals - 1; k >= last; --k) out += digits[k];
  }
}

OSMColour::Colour OSMColour::rgb(std::uint32_t v) {
  return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}

namespace {

const std::map<std::string, std::uint32_t, std::less<>>& colourNames() {
  static const std::map<std::string, std::uint32_t, std::less<>> names = {
      {"white", 0xF2F0EA},      {"black", 0x3A3A3A},      {"grey", 0x9A9A98},      {"gray", 0x9A9A98},
      {"silver", 0xC0C0C0},     {"darkgrey", 0x6A6A6A},   {"darkgray", 0x6A6A6A},  {"lightgrey", 0xC8C8C4},
      {"lightgray", 0xC8C8C4},  {"red", 0xA84A3A},        {"darkred", 0x7A3A30},   {"brown", 0x8A5A40},
      {"maroon", 0x7A3A30},     {"orange", 0xD08A50},     {"yellow", 0xE8D490},    {"beige", 0xE0D0B0},
      {"cream", 0xEEE4CC},      {"tan", 0xC8A880},        {"pink", 0xE0B0A8},      {"green", 0x7A9A6A},
      {"darkgreen", 0x4A6A4A},  {"blue", 0x7A90B0},       {"lightblue", 0xA8C0D8}, {"navy", 0x3A4A6A},
      {"sandybrown", 0xE0A870}, {"terracotta", 0xB4613F}, {"ivory", 0xF4F0E0},     {"khaki", 0xC8BC88},
      {"olive", 0x8A8A50},
  };
  return names;
}

bool blank(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

std::optional<OSMColour::Colour> OSMColour::parse(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  std::string_view t = *text;
  while (!t.empty() && blank(t.front())) t.remove_prefix(1);
  while (!t.empty() && blank(t.back())) t.remove_suffix(1);
  if (t.empty()) return std::nullopt;
  std::string s;
  for (char c : t) s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (s[0] == '#') {
    s.erase(0, 1);
    if (s.size() == 3) s = {s[0], s[0], s[1], s[1], s[2], s[2]};
    if (s.size() != 6 || !std::all_of(s.begin(), s.end(), [](char c) {
          return std::isxdigit(static_cast<unsigned char>(c)) != 0;
        }))
      return std::nullopt;
    return rgb(static_cast<std::uint32_t>(std::stoul(s, nullptr, 16)));
  }
  std::erase(s, ' ');
  auto found = colourNames().find(s);
  if (found == colourNames().end()) return std::nullopt;
  return rgb(found->second);
}

}  // namespace tavik
