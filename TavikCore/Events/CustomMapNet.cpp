#include "TavikCore/Events/CustomMapNet.h"

#include <algorithm>

#include "TavikCore/Community/MapText.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

bool CustomMapNet::isMapID(std::string_view text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

std::uint8_t CustomMapNet::channel(std::string_view mapID) {
  const auto first = bytesFromHex(mapID.substr(0, 2));
  if (!first || first->size() != 1) return firstChannel;
  return static_cast<std::uint8_t>(firstChannel + ((*first)[0] & 0x3F));
}

std::string CustomMapNet::name(std::string_view route, std::string_view mapID) {
  return std::string(route) + "@" + std::string(mapID);
}

std::optional<CustomMapNet::Parsed> CustomMapNet::parse(std::string_view text) {
  auto at = text.find('@');
  if (at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos) return std::nullopt;
  std::string_view route = text.substr(0, at);
  std::string_view mapID = text.substr(at + 1);
  if (!MapText::isIdentifier(route) || !isMapID(mapID)) return std::nullopt;
  return Parsed{std::string(route), std::string(mapID)};
}

}  // namespace tavik
