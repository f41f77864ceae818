#pragma once
// An app version as written ("1.10.2", build "57"), with the rule for one
// version being older than another, its label and the key a dismissal keeps.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik {

struct AppVersion {
  std::vector<std::int64_t> numbers;               // 1 to 4 parts, each 0 to 999999999
  std::optional<std::vector<std::int64_t>> build;  // absent when no build or a blank one
  std::string text;                                // the version text, trimmed
  std::optional<std::string> buildText;            // present exactly when build is

  // Nothing when the version text, or a build text that is not blank, can't be read.
  static std::optional<AppVersion> make(std::string_view text,
                                        std::optional<std::string_view> build = std::nullopt);
  // 1 to 4 dot-separated parts of 1 to 9 ASCII digits each.
  static std::optional<std::vector<std::int64_t>> parse(std::string_view text);
  // Missing positions count as 0, so 1.2 and 1.2.0 are the same.
  static std::strong_ordering compare(const std::vector<std::int64_t>& a, const std::vector<std::int64_t>& b);

  // A build only counts when both versions have one and their numbers are the same.
  bool isOlderThan(const AppVersion& other) const;
  // "1.2 (57)"
  std::string description() const;
  // "1.2(57)": trailing zero parts dropped, so equal keys mean the same version and build.
  std::string key() const;

  friend bool operator==(const AppVersion&, const AppVersion&) = default;
};

// The device kinds the status file tells apart; this desktop build runs as `mac`.
enum class StatusDevice { iphone, ipad, mac };

struct StatusDevices {
  static constexpr StatusDevice allCases[] = {StatusDevice::iphone, StatusDevice::ipad, StatusDevice::mac};
  static std::optional<StatusDevice> fromRawValue(std::string_view raw);
  static std::string_view rawValue(StatusDevice device);
  static std::string_view title(StatusDevice device);
};

}  // namespace tavik
