#pragma once
// A device's moderation state: riders it hid itself, the reports it received
// (counted by the network origin of each reporter, so many reports from one
// place count once) and the newest trusted hide list. It answers whether a
// name is hidden, what to call a rider and whether a rider is barred.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikNet/Address/Endpoint.h"
#include "TavikWire/Messages/HideList.h"

namespace tavik {

struct ModerationBook {
  std::set<std::string> hiddenByMe;
  // Reported rider's key to (reporter's key to the reporter's origin).
  std::map<std::string, std::map<std::string, std::string>> reports;
  std::optional<HideList> hideList;

  static constexpr std::size_t reportThreshold = 5;
  static constexpr double reporterMinutes = 5;
  // Reports come from outside: the book keeps at most this many reported
  // riders, and one reporter's newest reports only; the oldest go first.
  static constexpr std::size_t maxTargets = 10'000;
  static constexpr std::size_t maxPerReporter = 50;

  std::size_t reportCount(const std::string& key) const;
  // Only riders' keys (64 lower-case hex digits) are noted. True when the book changed.
  bool noteReport(const std::string& target, const std::string& reporter,
                  const std::optional<std::string>& origin);
  static std::string nameHash(std::string_view name);
  bool isBarred(const std::string& key) const;
  bool hidesName(const std::string& key, std::string_view name) const;
  std::string display(ByteView key, std::string_view name) const;
  std::set<std::string> hiddenZaza() const;
  bool adopt(const HideList& list, const std::vector<std::string>& trusting);

  JSONValue json() const;
  // Lenient: a missing or malformed part takes its empty value.
  static ModerationBook read(const JSONValue& json);

  friend bool operator==(const ModerationBook& a, const ModerationBook& b) {
    return a.hiddenByMe == b.hiddenByMe && a.reports == b.reports && a.hideList == b.hideList;
  }

 private:
  // (target, reporter) in the order noted, oldest first, for the caps.
  std::vector<std::pair<std::string, std::string>> order_;
  void forget(const std::string& target, const std::string& reporter);
};

// The origin label of a reporter: where on the network its reports come from.
struct ReportOrigin {
  struct Peer {
    bool connected = false;
    bool hasState = false;  // has sent its live rider state
    double linkedFor = 0;   // seconds
    bool viaRelay = false;
    std::optional<Bytes> relay;
    std::optional<Endpoint> endpoint;
  };
  static constexpr double reporterSeconds = 300;
  static std::optional<std::string> of(const Peer& peer);
};

}  // namespace tavik
