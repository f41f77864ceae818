#pragma once
// The maker's remote status file read into one record: the welcome message,
// app versions per device kind, sign-in helper addresses, special events, the
// state of riding with others, the hide list, map offers and the featured
// workout. The reader is tolerant: only four faults refuse a file; anything
// else leaves out the section, entry or field that holds it and adds a
// problem line.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TavikApp/Status/AppVersion.h"
#include "TavikCore/Community/NetworkStart.h"
#include "TavikCore/Exchange/MapOffer.h"
#include "TavikCore/Race/SpecialEvent.h"
#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/Web/WebAddress.h"
#include "TavikWire/Messages/HideList.h"

namespace tavik {

class UpdateOffer;
struct UpdateDecision;

struct AppStatus {
  static constexpr std::size_t maxBytes = 65'536;

  // The hosts the rules test addresses against. Every one is a setting: none
  // is built in, and with no maker's host no sign-in helper is accepted.
  struct Hosts {
    std::string maker;                  // the maker's web host
    std::vector<std::string> appStore;  // the app store's current and older web hosts
    std::string testFlight;             // the host of test-build links
    // The hosts welcome links and download links may point to, lower case.
    std::set<std::string> linkHosts() const;
    // "https://<maker>/hs/serverless/"
    std::string helperPrefix() const;
    // "https://<maker>/hubfs/tavik/app/status.json"; nothing without a host.
    std::optional<std::string> liveURL() const;
  };

  // One version field of the file.
  struct Field {
    enum class Kind { absent, unreadable, value };
    Kind kind = Kind::absent;
    std::optional<AppVersion> version;  // present exactly for `value`

    static Field absent() { return {}; }
    static Field unreadable() { return {Kind::unreadable, std::nullopt}; }
    static Field of(AppVersion v) { return {Kind::value, std::move(v)}; }
    bool isValue() const { return kind == Kind::value; }
    friend bool operator==(const Field&, const Field&) = default;
  };

  struct Device {
    std::optional<WebAddress> download;
    Field latest;
    Field minimum;
    std::optional<std::vector<std::string>> whatsNew;  // absent: the file-wide list applies
    friend bool operator==(const Device&, const Device&) = default;
  };

  struct Welcome {
    enum class Show { once, everyLaunch };
    std::string id;
    std::string title;
    std::string body;
    std::string linkTitle;
    std::optional<WebAddress> link;
    Show show = Show::once;
    friend bool operator==(const Welcome&, const Welcome&) = default;
  };

  struct Message {
    std::string title;
    std::string body;
    friend bool operator==(const Message&, const Message&) = default;
  };

  struct Network {
    Field minimum;
    bool paused = false;
    std::optional<Message> message;
    std::optional<NetworkStart> start;
    friend bool operator==(const Network&, const Network&) = default;
  };

  struct FeaturedWorkout {
    std::string id;
    std::string title;
    std::string about;
    WebAddress url;
    friend bool operator==(const FeaturedWorkout&, const FeaturedWorkout&) = default;
  };

  // Why a whole file is refused.
  struct ReadError : std::runtime_error {
    enum class Kind { wrongFormat, wrongVersion, tooBig, http, notJSON };
    Kind kind;
    std::optional<std::string> format;   // wrongFormat
    std::optional<std::int64_t> number;  // wrongVersion: the version; tooBig: bytes; http: the code
    ReadError(Kind kind, std::optional<std::string> format, std::optional<std::int64_t> number);
    static ReadError wrongFormat(std::optional<std::string> text) {
      return {Kind::wrongFormat, std::move(text), {}};
    }
    static ReadError wrongVersion(std::optional<std::int64_t> n) { return {Kind::wrongVersion, {}, n}; }
    static ReadError tooBig(std::int64_t bytes) { return {Kind::tooBig, {}, bytes}; }
    static ReadError http(std::int64_t code) { return {Kind::http, {}, code}; }
    static ReadError notJSON() { return {Kind::notJSON, {}, {}}; }
    std::string description() const { return what(); }
  };

  // What a service's sign-in helper is after this status.
  struct HelperSetting {
    enum class Kind { address, keep, builtIn };
    Kind kind = Kind::builtIn;
    std::optional<WebAddress> address;
    friend bool operator==(const HelperSetting&, const HelperSetting&) = default;
  };

  // The gate on riding with others; none means open.
  struct NetworkGate {
    enum class Kind { paused, appTooOld, tooOld };
    Kind kind = Kind::paused;
    std::optional<Message> message;      // paused
    std::optional<AppVersion> minimum;   // appTooOld, tooOld
    std::optional<WebAddress> download;  // appTooOld, tooOld
    friend bool operator==(const NetworkGate&, const NetworkGate&) = default;
  };

  std::optional<Welcome> welcome;
  Field latest;
  Field minimum;
  std::vector<std::string> whatsNew;
  std::map<StatusDevice, Device> devices;
  std::map<std::string, WebAddress> helpers;
  std::set<std::string> unreadableHelpers;
  std::vector<SpecialEvent> specials;
  Network network;
  std::optional<HideList> hideList;
  std::vector<MapOffer> zaza;
  std::optional<FeaturedWorkout> featuredWorkout;
  std::vector<std::string> problems;

  // Throws ReadError. Prints one "[status] " line for each refused sign-in helper.
  static AppStatus decode(ByteView bytes, const Hosts& hosts);

  // The welcome message to show, given the ids already seen.
  std::optional<Welcome> welcomeToShow(const std::set<std::string>& seen) const;
  // Whether an update is required, offered or not mentioned, with a reason line.
  UpdateDecision update(StatusDevice device, const std::optional<AppVersion>& current, bool fresh,
                        const std::optional<std::string>& dismissed) const;
  // The gate on riding with others, with a reason line.
  std::pair<std::optional<NetworkGate>, std::string> networkGate(
      StatusDevice device, const std::optional<AppVersion>& current) const;
  HelperSetting helper(std::string_view service) const;

  friend bool operator==(const AppStatus&, const AppStatus&);
};

// Whether `text`, trimmed, is a sign-in helper address under the maker's
// helper prefix: https, the maker's host, no port, user or password, no "..".
std::optional<WebAddress> signInHelperAddress(const std::optional<std::string>& text,
                                              const AppStatus::Hosts& hosts);

}  // namespace tavik
