#include "TavikWire/Messages/CrossingMsg.h"

#include <array>
#include <utility>

namespace tavik {

namespace {
constexpr std::array<std::pair<CrossingMsg::Kind, std::string_view>, 4> kinds{
    {{CrossingMsg::Kind::lap, "lap"},
     {CrossingMsg::Kind::sprint, "sprint"},
     {CrossingMsg::Kind::kom, "kom"},
     {CrossingMsg::Kind::finish, "finish"}}};
}

std::string_view CrossingMsg::name(Kind kind) {
  for (const auto& [k, text] : kinds)
    if (k == kind) return text;
  return {};
}

std::optional<CrossingMsg::Kind> CrossingMsg::kindNamed(std::string_view name) {
  for (const auto& [k, text] : kinds)
    if (text == name) return k;
  return std::nullopt;
}

}  // namespace tavik
