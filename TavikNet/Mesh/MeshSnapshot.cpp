#include "TavikNet/Mesh/MeshSnapshot.h"

#include <array>

namespace tavik {

namespace {
constexpr std::array<std::string_view, 4> natNames = {"unknown", "open", "easy", "strict"};
constexpr std::array<std::string_view, 6> stateNames = {"stopped", "starting",  "offline",
                                                        "blocked", "searching", "connected"};

template <class E, std::size_t N>
std::optional<E> fromName(const std::array<std::string_view, N>& names, std::string_view raw) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == raw) return static_cast<E>(i);
  return std::nullopt;
}
}  // namespace

std::string_view rawValue(NATKind kind) {
  return natNames[static_cast<std::size_t>(kind)];
}

std::optional<NATKind> natKindFrom(std::string_view raw) {
  return fromName<NATKind>(natNames, raw);
}

std::string_view rawValue(NetHealth::State state) {
  return stateNames[static_cast<std::size_t>(state)];
}

std::optional<NetHealth::State> healthStateFrom(std::string_view raw) {
  return fromName<NetHealth::State>(stateNames, raw);
}

}  // namespace tavik
