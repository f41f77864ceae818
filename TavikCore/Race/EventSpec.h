#pragma once
// One race or ride event. Every peer that takes part derives the same race id
// from it, so two riders ride the same race exactly when their events give
// the same race id. Moments are seconds since 1970-01-01 00:00 UTC.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Courses/CourseRequest.h"
#include "TavikCore/Courses/RouteDesign.h"
#include "TavikCore/Race/SpecialEvent.h"
#include "TavikCore/Racing/RideMode.h"
#include "TavikCore/Racing/RiderCategory.h"
#include "TavikFoundation/Crypto/Crypto.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

struct EventSpec {
  static constexpr double lobbyOpens = 600;
  static constexpr double joinsUntil = 20;
  static constexpr double waitingCodeLasts = 10800;
  static constexpr double heatPen = 40;
  static constexpr std::uint32_t practiceNonce = 0x73D400;

  RideMode mode = RideMode::freeRide;
  std::string mapID;
  std::int64_t laps = 0;
  double start = 0;
  std::optional<double> startedEarly;
  std::int64_t minutes = 0;
  std::optional<IntervalStyle> workout;
  bool isPrivate = false;
  std::uint32_t nonce = 0;
  std::optional<std::string> series;
  std::optional<std::int64_t> stage;
  std::optional<RiderCategory> category;
  std::optional<std::int64_t> waitFor;
  std::optional<SpecialEvent::Tag> special;
  std::optional<std::string> mapWad;
  std::optional<std::string> worlds;
  std::optional<double> heatOf;

  // Identity.
  std::string raceText() const;
  crypto::Digest256 raceID() const;  // SHA-256 of the race text
  std::uint64_t race64() const;
  std::string id() const;  // the race id in lower-case hex
  static EventSpec practice(const std::string& map, std::optional<RiderCategory> category, double km,
                            double now);

  // Reading the event.
  std::string title() const;
  std::string subtitle() const;
  std::optional<RouteDesign> design() const;
  double raceStart() const { return startedEarly.value_or(start); }
  bool isPractice() const { return isPrivate && nonce == practiceNonce; }
  bool isHeat() const { return heatOf.has_value(); }
  bool organiserStarts() const { return waitFor == 1; }
  std::optional<std::uint16_t> organiserTag() const;
  bool splitsByCategory() const;
  bool scoresCategoryPoints() const;
  std::optional<double> raceDistance() const;
  std::optional<double> distanceKm() const;

  // Categories and pens.
  EventSpec open() const;
  EventSpec race(RiderCategory category) const;
  std::vector<EventSpec> categoryRaces() const;
  bool admits(std::string_view riderCategory) const;
  std::optional<RiderCategory> pen(RiderCategory rider) const;
  struct Spot {
    double s = 0;
    std::int64_t lane = 0;
  };
  static Spot penSpot(double lapLength, std::optional<RiderCategory> pen, std::string_view key);
  std::int64_t startDelay(RiderCategory rider) const;

  // Joining and heats.
  bool isJoinable(double now) const;
  // Whether a rider too late for this race may ride a heat of it now (the
  // calendar decides when the next race takes over).
  bool allowsHeat(double now) const;
  EventSpec heat(double at) const;
  static double heatStart(double joining);

  // Group workouts: the target as a share of threshold power.
  std::optional<double> workoutPct(double t) const;

  // Keyed object of the fields; the seven always written are required.
  JSONValue json() const;
  static EventSpec read(const JSONValue& json, const std::string& path = "");

  friend bool operator==(const EventSpec&, const EventSpec&) = default;

 private:
  bool isCategoryRace() const { return RideModes::isRace(mode) && mode != RideMode::chase && !isPrivate; }
};

}  // namespace tavik
