#include "TavikCore/Racing/ColourCode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "TavikCore/Settings/Localizer.h"

namespace tavik {

namespace {

bool isSpaceOrTab(char c) {
  return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text, bool (*blank)(char)) {
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool isWhite(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

ColourCode::Result hexForm(std::string_view text) {
  const bool hash = !text.empty() && text.front() == '#';
  if (hash) text.remove_prefix(1);
  if (text.empty()) return ColourCode::Problem::notACode;
  std::uint32_t value = 0;
  for (char c : text) {
    if (hexValue(c) < 0) return ColourCode::Problem::notACode;
    value = value << 4 | static_cast<std::uint32_t>(hexValue(c));
  }
  if (text.size() == 6) return value;
  if (text.size() == 3 && hash) {
    std::uint32_t out = 0;
    for (char c : text) out = out << 8 | static_cast<std::uint32_t>(hexValue(c) * 17);
    return out;
  }
  return ColourCode::Problem::notACode;
}

// One channel; none when malformed, and `outOfRange` marked on the side.
std::optional<std::uint32_t> channel(std::string_view piece, bool& outOfRange) {
  piece = trimmed(piece, isSpaceOrTab);
  if (piece.empty()) return std::nullopt;
  const bool negative = piece.front() == '-';
  if (negative) piece.remove_prefix(1);
  if (piece.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : piece) {
    if (c < '0' || c > '9') return std::nullopt;
    if (value < 1000) value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (piece.size() > 3 || (negative && value != 0) || value > 255) {
    outOfRange = true;
    return 0;
  }
  return value;
}

ColourCode::Result rgbForm(std::string_view text) {
  while (!text.empty() && isSpaceOrTab(text.front())) text.remove_prefix(1);
  if (text.size() < 2 || text.front() != '(' || text.back() != ')') return ColourCode::Problem::notACode;
  std::string_view inside = text.substr(1, text.size() - 2);
  std::vector<std::string_view> pieces;
  for (std::size_t begin = 0;;) {
    const std::size_t comma = inside.find(',', begin);
    pieces.push_back(
        inside.substr(begin, comma == std::string_view::npos ? std::string_view::npos : comma - begin));
    if (comma == std::string_view::npos) break;
    begin = comma + 1;
  }
  if (pieces.size() != 3) return ColourCode::Problem::notACode;
  bool outOfRange = false;
  std::uint32_t colour = 0;
  for (auto piece : pieces) {
    const auto value = channel(piece, outOfRange);
    if (!value) return ColourCode::Problem::notACode;
    colour = colour << 8 | *value;
  }
  if (outOfRange) return ColourCode::Problem::outOfRange;
  return colour;
}

int byteOf(double share) {
  if (!(share > 0)) return 0;
  return static_cast<int>(std::round(std::min(share, 1.0) * 255));
}

}  // namespace

ColourCode::Result ColourCode::parse(std::string_view text) {
  std::string lower(trimmed(text, isWhite));
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  if (lower.empty()) return Problem::empty;
  if (lower.starts_with("rgb")) return rgbForm(std::string_view(lower).substr(3));
  return hexForm(lower);
}

std::optional<std::uint32_t> ColourCode::colour(std::string_view text) {
  const Result result = parse(text);
  if (const auto* value = std::get_if<std::uint32_t>(&result)) return *value;
  return std::nullopt;
}

std::string ColourCode::message(Problem problem) {
  if (problem == Problem::outOfRange)
    return tr("R, G and B each go from 0 to 255.",
              "Shown under a colour's code field. Keep the letters R, G and B as they are.");
  return tr("Not a colour code. Type #RRGGBB or rgb(R, G, B).",
            "Shown under a colour's code field. Keep the codes #RRGGBB and rgb(R, G, B) as they are.");
}

std::string ColourCode::hex(std::uint32_t colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", colour & 0xFFFFFFu);
  return text;
}

std::string ColourCode::rgb(std::uint32_t colour) {
  const Bytes b = bytes(colour);
  return "rgb(" + std::to_string(b.r) + ", " + std::to_string(b.g) + ", " + std::to_string(b.b) + ")";
}

ColourCode::Bytes ColourCode::bytes(std::uint32_t colour) {
  return {static_cast<int>(colour >> 16 & 0xFF), static_cast<int>(colour >> 8 & 0xFF),
          static_cast<int>(colour & 0xFF)};
}

ColourCode::Components ColourCode::components(std::uint32_t colour) {
  const Bytes b = bytes(colour);
  return {b.r / 255.0, b.g / 255.0, b.b / 255.0};
}

std::uint32_t ColourCode::colour(double red, double green, double blue) {
  return static_cast<std::uint32_t>(byteOf(red) << 16 | byteOf(green) << 8 | byteOf(blue));
}

}  // namespace tavik
