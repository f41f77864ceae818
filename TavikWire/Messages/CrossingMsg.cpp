#include "TavikWire/Messages/CrossingMsg.h"

#include <array>
#include <utility>

#include "TavikFoundation/JSON/MapDecodeError.h"
#include "TavikWire/Messages/JSONWire.h"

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

bool CrossingMsg::isPlausible() const {
  return index >= 0 && index <= 100'000 && lap >= 0 && lap <= 100'000 && within(time, 0, 1e7);
}

JSONValue CrossingMsg::json() const {
  return JSONWire::Writer()
      .u64("race", race)
      .text("kind", std::string(name(kind)))
      .whole("index", index)
      .whole("lap", lap)
      .real("time", time)
      .done();
}

CrossingMsg CrossingMsg::read(const JSONValue& json) {
  const JSONWire::Reader r(json);
  const auto kind = kindNamed(r.text("kind"));
  if (!kind) throw MapDecodeError("kind", "not a crossing kind");
  return {r.u64("race"), *kind, r.whole("index"), r.whole("lap"), r.real("time")};
}

}  // namespace tavik
