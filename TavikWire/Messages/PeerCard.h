#pragma once
// A rider's public card: who the rider is and how they look, carried inside
// the node card of the handshake. Computer riders say so on theirs.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

struct PeerCard {
  enum class Role { rider, observer, node };

  std::string name;
  std::string flag;
  Role role = Role::rider;
  std::uint32_t jersey = 0;
  std::uint32_t accent = 0;
  std::uint32_t helmet = 0;
  std::string pattern = "solid";
  std::string category;
  std::int64_t massKg = 0;
  std::string app;
  std::string network;
  std::uint64_t pow = 0;
  double nameSince = 0;
  std::optional<std::uint32_t> shorts;
  std::optional<std::uint32_t> socks;
  std::optional<std::uint32_t> shoes;
  std::optional<std::uint32_t> bike;
  std::optional<std::uint32_t> skin;
  std::optional<bool> bot;
  std::optional<std::string> botOperator;
  std::optional<std::string> botStyle;
  std::optional<double> botWkg;
  std::optional<std::int64_t> categoryPoints;
  std::optional<std::string> ageBand;
  std::optional<std::string> gender;
  std::optional<std::string> botCast;
  std::optional<std::string> botFill;
  std::optional<std::int64_t> botSlot;
  std::optional<bool> hosts;
  std::optional<std::vector<std::string>> worlds;
  std::optional<std::string> node;

  static constexpr std::size_t maxWorldClaims = 8;

  static PeerCard observer(std::string name, std::string network, std::uint64_t pow);
  static std::string_view roleName(Role role);
  static std::optional<Role> roleNamed(std::string_view text);

  bool isPlausible() const;
  bool isFill() const { return bot == true && botFill.has_value(); }
  std::optional<std::string> nodeKind() const;

  JSONValue json() const;
  static PeerCard read(const JSONValue& json);  // throws for a card that can't be read

  friend bool operator==(const PeerCard&, const PeerCard&) = default;
};

}  // namespace tavik
