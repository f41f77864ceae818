#pragma once
// Loads the special events of a status file into the event calendar. The pure
// half reads status-file bytes; `refresh` fetches them from the live file, a
// web or file address or a path, installs them and says what happened in one
// line for the person or tool that asked.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "TavikCore/Race/SpecialEvent.h"
#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/Web/HttpClient.h"

namespace tavik {

struct SpecialsFeed {
  static constexpr std::size_t maxBytes = 65'536;
  static constexpr std::string_view livePath = "/hubfs/tavik/app/status.json";

  // Where and how a refresh fetches. The live file's host is a setting, and
  // none is built in; tests reach loopback with a shorter time limit.
  struct Options {
    std::string webHost;  // host[:port] of the maker's web host
    HttpClient::Reach reach = HttpClient::Reach::web;
    std::chrono::milliseconds timeout{8'000};
    std::function<double()> now;                // seconds since 1970; the system clock when empty
    std::optional<std::filesystem::path> home;  // for "~"; the user's home when absent
  };

  // "https://<host>/hubfs/tavik/app/status.json"; nothing without a host.
  static std::optional<std::string> liveURL(std::string_view webHost);
  // Nothing when the bytes are not a status file.
  static std::optional<SpecialEvent::Reading> read(ByteView bytes);
  // Never fails: every outcome is a report, and only a status file read
  // replaces the calendar's specials.
  static std::string refresh(const std::string& source, const Options& options);
  static std::string refresh(const std::string& source) { return refresh(source, Options()); }
};

}  // namespace tavik
