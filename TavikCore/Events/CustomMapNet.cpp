#include "TavikCore/Events/CustomMapNet.h"

#include <algorithm>

namespace tavik {

namespace {

bool isRouteID(std::string_view text) {
  if (text.size() < 2 || text.size() > 40 || text.front() == '-') return false;
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

bool isLowerHex64(std::string_view text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

}  // namespace

std::optional<CustomMapNet::Parsed> CustomMapNet::parse(std::string_view text) {
  auto at = text.find('@');
  if (at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos) return std::nullopt;
  std::string_view route = text.substr(0, at);
  std::string_view mapID = text.substr(at + 1);
  if (!isRouteID(route) || !isLowerHex64(mapID)) return std::nullopt;
  return Parsed{std::string(route), std::string(mapID)};
}

}  // namespace tavik
