#pragma once
// The rider's trophies: 24 fixed badges and one rival badge for each
// built-in computer rider, in the order the trophy screens show them.
#include <optional>
#include <string>
#include <vector>

namespace tavik {

struct Badge {
  std::string id;  // what progress and rewards store
  std::string title;
  std::string blurb;
  std::string symbol;

  // Built afresh on every call, in the current language.
  static std::vector<Badge> all();
  static std::optional<Badge> find(std::string_view id);

  friend bool operator==(const Badge&, const Badge&) = default;
};

}  // namespace tavik
