#pragma once
// A private race as a short code a person can read aloud, type or scan:
// mode, map, laps, start minute, nonce and how the start is triggered in 55
// bits, written as eleven base-32 letters (432G-581G-4HM). A race on a custom
// map adds twenty letters: a format version and the first 12 bytes of the
// map's identity.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "TavikCore/Events/RaceLink.h"
#include "TavikCore/Race/RaceInvite.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct PrivateCode {
  static constexpr std::string_view codeAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
  static constexpr double epoch = 1767225600;  // 2026-01-01 00:00 UTC, minute 0
  static constexpr int customLetters = 31;
  static constexpr int customVersion = 1;

  struct Race {
    EventSpec event;
    friend bool operator==(const Race&, const Race&) = default;
  };
  struct NeedsMap {
    RaceInvite invite;
    friend bool operator==(const NeedsMap&, const NeedsMap&) = default;
  };
  struct NeedsNewerApp {
    friend bool operator==(const NeedsNewerApp&, const NeedsNewerApp&) = default;
  };
  struct Invalid {
    friend bool operator==(const Invalid&, const Invalid&) = default;
  };
  using Reading = std::variant<Race, NeedsMap, NeedsNewerApp, Invalid>;

  static std::string make(RideMode mode, std::int64_t mapIndex, std::int64_t laps, double start,
                          std::uint16_t nonce, std::optional<std::int64_t> waitFor);
  // The first ten bits of the organiser's public key; 0 for a key under two bytes.
  static std::uint16_t organiserTag(ByteView organiserKey);
  static std::string makeOrganiserStarts(RideMode mode, std::int64_t mapIndex, std::int64_t laps, double made,
                                         ByteView organiserKey);
  // None for a map identity that is not 64 lower-case hex digits or a route outside 0...31.
  static std::optional<std::string> makeCustom(RideMode mode, std::string_view mapID, std::int64_t route,
                                               std::int64_t laps, double start, std::uint16_t nonce,
                                               std::optional<std::int64_t> waitFor);
  static std::optional<std::string> makeCustomOrganiserStarts(RideMode mode, std::string_view mapID,
                                                              std::int64_t route, std::int64_t laps,
                                                              double made, ByteView organiserKey);

  // Upper-cased, O read as 0, I and L as 1, everything outside the alphabet dropped.
  static std::string letters(std::string_view text);
  static bool isComplete(std::string_view text);
  static std::optional<EventSpec> decode(std::string_view text);
  static std::optional<RaceInvite> invite(std::string_view text);
  static Reading read(std::string_view text);
  static Reading read(const RaceLink::Parts& link);
};

}  // namespace tavik
