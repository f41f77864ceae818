#include "TavikCore/Peer/NetEvent.h"

namespace tavik {

std::optional<Bytes> NetEvent::sender() const {
  return std::visit(
      [](const auto& e) -> std::optional<Bytes> {
        if constexpr (requires { e.from; }) return e.from;
        return std::nullopt;
      },
      value);
}

std::optional<std::uint64_t> NetEvent::race() const {
  if (auto e = as<Start>()) return e->msg.race;
  if (auto e = as<Crossing>()) return e->msg.race;
  if (auto e = as<Result>()) return e->msg.race;
  return std::nullopt;
}

}  // namespace tavik
