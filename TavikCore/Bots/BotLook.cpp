#include "TavikCore/Bots/BotLook.h"

#include <algorithm>
#include <cmath>

#include "TavikCore/Settings/Localizer.h"

namespace tavik {
namespace {

struct Row {
  const char* title;
  const char* comment;
  std::string_view symbol;
  std::uint32_t color;
};

const Row& rowOf(BotLook::State state) {
  static const std::array<Row, 6> rows{{
      {"Riding", "What a bot is doing, on its sheet. Short.", "bicycle", 0x9AA6FF},
      {"Sitting in", "What a bot is doing: riding in the draft behind others. Short.",
       "arrow.down.right.and.arrow.up.left", 0x22E4FF},
      {"On the front", "What a bot is doing: leading the group into the wind. Short.", "wind", 0xFFD166},
      {"Attacking", "What a bot is doing. Short.", "bolt.fill", 0xFF2E88},
      {"Sprinting", "What a bot is doing. Short.", "flag.checkered", 0xFF8A3D},
      {"Cracked", "What a bot is doing: exhausted, dropping back. Short.", "battery.0percent", 0xFF2E4D},
  }};
  return rows[static_cast<std::size_t>(state)];
}

std::uint32_t blend(std::uint32_t from, std::uint32_t to, double t) {
  std::uint32_t out = 0;
  for (int shift : {16, 8, 0}) {
    const double a = (from >> shift) & 0xFF;
    const double b = (to >> shift) & 0xFF;
    out |= static_cast<std::uint32_t>(std::round(a + (b - a) * t)) << shift;
  }
  return out;
}

}  // namespace

BotLook::State BotLook::state(std::int64_t power, std::optional<double> ftp, RiderState::Flags flags,
                              double matches) {
  if (flags.contains(RiderState::Flags::sprinting)) return State::sprinting;
  const double r = ftp ? static_cast<double>(power) / std::max(*ftp, 50.0) : 0;
  if (matches < 0.06 && r < 1.02) return State::cracked;
  if (ftp && r >= 1.15) return State::attacking;
  if (flags.contains(RiderState::Flags::sittingIn)) return State::sittingIn;
  if (r >= 0.88 && !flags.contains(RiderState::Flags::drafting)) return State::onFront;
  return State::riding;
}

std::uint32_t BotLook::reserveColor(double reserve) {
  constexpr std::uint32_t red = 0xFF2E4D, amber = 0xFFC43D, green = 0x3DFF9A;
  const double x = std::clamp(reserve, 0.0, 1.0);
  if (x <= 0.5) return blend(red, amber, 2 * x);
  return blend(amber, green, 2 * (x - 0.5));
}

std::string BotLook::title(State state) {
  return tr(rowOf(state).title, rowOf(state).comment);
}
std::string_view BotLook::symbol(State state) {
  return rowOf(state).symbol;
}
std::uint32_t BotLook::color(State state) {
  return rowOf(state).color;
}

}  // namespace tavik
