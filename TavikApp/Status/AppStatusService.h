#pragma once
// The remote status file inside the game: where it comes from, fetching it
// with short time limits, keeping the last copy that read, and turning each
// applied status into the update that must be installed, the update on offer
// and the welcome message. Lives on the main thread; fetches run on a
// background queue and hand their result back to the main queue.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "TavikApp/Status/AppStatus.h"
#include "TavikApp/Status/UpdateOffer.h"
#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/Runtime/MainQueue.h"
#include "TavikFoundation/Web/HttpClient.h"

namespace tavik {

class LaunchFlags;
class SerialQueue;
class UserDefaults;

class AppStatusService {
 public:
  struct Setup {
    std::optional<std::string> source;  // an http(s) or file address; none: the status is off
    std::optional<AppVersion> current;
    StatusDevice device = StatusDevice::mac;
    bool reset = false;

    // `versionText` and `buildText` are the program's own; `testRun` whether a
    // test runner started it.
    static Setup fromLaunch(const LaunchFlags& flags, const AppStatus::Hosts& hosts, std::string versionText,
                            std::optional<std::string> buildText, bool testRun);
  };

  enum class Source { none, network, saved };

  struct Prompt {
    std::variant<AppStatus::Welcome, UpdateOffer> content;
    // "welcome:<id>" or "update:<latest key>"
    std::string id() const;
    friend bool operator==(const Prompt&, const Prompt&) = default;
  };

  // The time limits of a status download; tests shorten them.
  struct Timing {
    std::chrono::seconds idle{6};
    std::chrono::milliseconds total{10'000};
  };

  using Fetch = std::function<Bytes(const std::string& address)>;  // may throw; any thread

  static constexpr const char* savedKey = "tavik.status.saved";
  static constexpr const char* welcomesSeenKey = "tavik.status.welcomesSeen";
  static constexpr const char* updateDismissedKey = "tavik.status.updateDismissed";

  // The address to request: http(s) addresses get a "t" query item that
  // changes every quarter hour (every second with `bypassCDN`); others come back unchanged.
  static std::string requestURL(const std::string& source, bool bypassCDN,
                                std::chrono::system_clock::time_point now);
  // Reads a file address whole, or fetches an http(s) one. Throws
  // AppStatus::ReadError (`http`, `tooBig`), HttpClient::Failure or
  // std::runtime_error for a file that can't be read.
  static Bytes download(const std::string& address, const HttpClient& client, const Timing& timing);
  static Bytes download(const std::string& address, const HttpClient& client) {
    return download(address, client, Timing{});
  }

  // `fetch` empty: `download` with a web client of its own.
  AppStatusService(MainQueue& main, Setup setup, UserDefaults& defaults, AppStatus::Hosts hosts,
                   Fetch fetch = {});
  ~AppStatusService();
  AppStatusService(const AppStatusService&) = delete;
  AppStatusService& operator=(const AppStatusService&) = delete;

  void start();
  // Fetches, reads, saves and applies; falls back on the saved copy once.
  void check(bool bypassCDN);
  void refresh(std::chrono::seconds ifOlderThan);
  void refreshIfStale();
  void dismiss(const Prompt& prompt);

  const std::optional<UpdateOffer>& required() const { return required_; }
  const std::vector<Prompt>& prompts() const { return prompts_; }
  Source source() const { return source_; }
  const Setup& setup() const { return setup_; }
  bool checking() const { return checking_; }

  std::function<void(const AppStatus&)> onApply;
  std::function<void()> onChange;  // after `required`, `prompts` or `source` changed

 private:
  struct Alive {};
  void finish(const std::string& address, std::variant<Bytes, std::string> outcome);
  void apply(const AppStatus& status, bool fresh);
  std::optional<AppStatus> savedStatus() const;
  static void log(const std::string& line);

  MainQueue& main_;
  Setup setup_;
  UserDefaults& defaults_;
  AppStatus::Hosts hosts_;
  Fetch fetch_;
  std::optional<UpdateOffer> required_;
  std::vector<Prompt> prompts_;
  Source source_ = Source::none;
  bool started_ = false;
  bool checking_ = false;
  bool decided_ = false;
  std::optional<Clock::Instant> lastCheck_;
  std::set<std::string> welcomedThisRun_;
  std::shared_ptr<Alive> alive_;
  std::unique_ptr<SerialQueue> background_;
};

}  // namespace tavik
