#pragma once
// A private race as a web link on the maker's site and as an app link, the
// form that goes into the race's QR code; and reading such links back.
#include <optional>
#include <string>
#include <string_view>

namespace tavik {

struct RaceLink {
  // The maker's web host; links on the same name without "www." read too.
  static constexpr std::string_view webHost = "www.tavikzaza.net";
  static constexpr std::string_view appBase = "tavik://race/";

  struct Parts {
    std::string code;
    std::optional<std::string> mapID;
    std::optional<std::string> download;  // an absolute https URL
    friend bool operator==(const Parts&, const Parts&) = default;
  };

  static std::string web(const Parts& parts);
  static std::string app(const Parts& parts);
  // None for a link that is not a race link; a bad map identity or download
  // address inside a good link is dropped.
  static std::optional<Parts> parse(std::string_view link);
  // A trimmed https URL with a host, no user name or password, 1024 bytes at most.
  static std::optional<std::string> downloadAddress(std::string_view text);
};

}  // namespace tavik
