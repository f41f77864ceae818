#pragma once
// The rules by which computer riders fill the pen of a network race. Every
// node applies them to the same race and reaches the same answers: one fixed
// list of places per race, which places a host may open, which bots keep
// their places when too many wait, each host device's turn, and the check
// of the fill claims a bot's card makes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Bots/BotCast.h"
#include "TavikCore/Race/EventSpec.h"
#include "TavikCore/Racing/RiderCategory.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct FieldFill {
  struct Slot {
    std::int64_t index = 0;  // from 1
    CastMember member;
    double wkg = 0;  // a multiple of 0.01
    RiderCategory category = RiderCategory::d;
    friend bool operator==(const Slot&, const Slot&) = default;
  };
  struct PenRider {
    Bytes key;
    bool isPerson = false;
    std::optional<std::int64_t> slot;
    std::optional<std::string> cast;
    friend bool operator==(const PenRider&, const PenRider&) = default;
  };
  struct Band {
    double lower;
    double upper;
    friend bool operator==(const Band&, const Band&) = default;
  };

  static constexpr std::int64_t places = 40;
  static constexpr std::int64_t openField = 30;
  static constexpr std::int64_t serverField = 24;
  static constexpr std::int64_t deviceField = 12;
  static constexpr std::int64_t perDevice = 8;
  static constexpr double serverFrom = 180;
  static constexpr double deviceFrom = 25;
  static constexpr double deviceStep = 6;
  static constexpr double settle = 4;

  // The race's places, by index; cached by race key.
  static std::vector<Slot> slots(const EventSpec& race);
  // The places dealt from a given cast table, without the cache.
  static std::vector<Slot> deal(std::uint64_t raceKey, std::optional<RiderCategory> category,
                                const std::vector<CastMember>& cast);
  static std::vector<PenRider> kept(const std::vector<PenRider>& pen, std::int64_t size);
  static std::vector<PenRider> kept(const std::vector<PenRider>& pen, const EventSpec& race);
  static bool keeps(ByteView key, std::int64_t slot, const std::vector<PenRider>& pen, const EventSpec& race);
  static std::vector<Slot> open(const EventSpec& race, const std::vector<PenRider>& pen, bool server);
  static std::int64_t size(const EventSpec& race, bool server);
  static bool fills(const EventSpec& race);
  // Seconds before the start at which this device begins to fill; none when
  // it is not among the hosts.
  static std::optional<double> deviceTurn(ByteView me, const std::vector<Bytes>& hosts);
  static bool isGenuine(const std::optional<std::string>& fill, std::optional<std::int64_t> slot,
                        const std::optional<std::string>& cast, const std::optional<std::string>& style,
                        std::optional<double> wkg, bool isBot, const EventSpec& race);
  // The same test on a rider card's bot fields (`bot`, `botFill`, `botSlot`,
  // `botCast`, `botStyle`, `botWkg`); only a `bot` of true counts.
  template <class Card>
  static bool isGenuine(const Card& card, const EventSpec& race) {
    return isGenuine(card.botFill, card.botSlot, card.botCast, card.botStyle, card.botWkg, card.bot.value_or(false),
                     race);
  }
  static std::string tag(std::uint64_t value);
  static Band band(std::optional<RiderCategory> category);

  static std::size_t cachedRaces();
};

}  // namespace tavik
