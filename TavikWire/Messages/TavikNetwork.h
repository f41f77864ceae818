#pragma once
// Names of the game's peer networks.
#include <string_view>

namespace tavik {

struct TavikNetwork {
  // The main network. It enters every race id, so peers on another network
  // never meet in a race.
  static constexpr std::string_view main = "tavik-main-2";
  // The test network, kept apart from everyday play.
  static constexpr std::string_view test = "tavik-test-2";
};

}  // namespace tavik
