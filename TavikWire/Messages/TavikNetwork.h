#pragma once
// Names of the game's peer networks, and what every rider card says of the app.
#include <string>
#include <string_view>
#include <vector>

namespace tavik {

struct TavikNetwork {
  // The main network. It enters every race id, so peers on another network
  // never meet in a race.
  static constexpr std::string_view main = "tavik-main-2";
  // The test network, kept apart from everyday play.
  static constexpr std::string_view test = "tavik-test-2";
  // The app and version text of every rider card.
  static constexpr std::string_view appVersion = "tavik/1.1";
  // Host names with ports a node asks at start-up; none ship.
  static const std::vector<std::string>& seedHosts() {
    static const std::vector<std::string> hosts;
    return hosts;
  }
};

}  // namespace tavik
