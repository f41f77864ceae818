#pragma once
// Special events: one-off races, group rides and group workouts published in
// the status file. Entries from outside are checked one by one; a refused
// entry becomes a plain English problem line and the rest are still read.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "TavikCore/Courses/CourseRequest.h"
#include "TavikCore/Racing/RideMode.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

struct EventSpec;

struct SpecialEvent {
  static constexpr std::size_t maxCount = 50;
  static constexpr std::size_t titleLimit = 40;
  static constexpr std::size_t aboutLimit = 240;

  // What an event carries of the special it is.
  struct Tag {
    std::string id;
    std::string title;
    std::string about;
    std::optional<std::string> link;  // an absolute URL

    // {"id", "title", "about", "link" (left out when absent)}.
    JSONValue json() const;
    static Tag read(const JSONValue& json, const std::string& path);

    friend bool operator==(const Tag&, const Tag&) = default;
  };

  // One entry exactly as the status file gives it; null counts as absent.
  struct Raw {
    std::optional<std::string> id, title, about, start, ride, map;
    std::optional<std::int64_t> laps;
    std::optional<double> km;
    std::optional<std::int64_t> minutes;
    std::optional<std::string> workout, link;

    // Throws MapDecodeError for a value of the wrong JSON type.
    static Raw read(const JSONValue& json);
  };

  struct Problem {
    std::string message;
    friend bool operator==(const Problem&, const Problem&) = default;
  };

  struct Reading {
    std::vector<SpecialEvent> specials;
    std::vector<std::string> problems;
  };

  std::string id;
  std::string title;
  std::string about;
  double start = 0;  // seconds since 1970-01-01 00:00 UTC
  RideMode mode = RideMode::scratch;
  std::string mapID;
  std::int64_t laps = 0;
  std::optional<double> km;
  std::int64_t minutes = 0;
  std::optional<IntervalStyle> workout;
  std::optional<std::string> link;

  // Each case's own name to the case; ghost has none.
  static const std::vector<std::pair<std::string, RideMode>>& modes();

  static std::variant<SpecialEvent, Problem> make(const Raw& raw);
  // Absent entries are ones that could not be read.
  static Reading read(const std::vector<std::optional<Raw>>& entries);
  // An internet date-time ("2026-11-21T14:00:00Z", or with an offset); the
  // seconds may be left out.
  static std::optional<double> parseDate(std::string_view text);

  // Ready for the calendar: laps worked out from km; absent for an unknown map.
  std::optional<SpecialEvent> resolved() const;
  EventSpec event() const;

  JSONValue json() const;
  static SpecialEvent fromJSON(const JSONValue& json, const std::string& path = "");

  friend bool operator==(const SpecialEvent&, const SpecialEvent&) = default;
};

}  // namespace tavik
