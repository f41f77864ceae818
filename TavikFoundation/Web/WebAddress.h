#pragma once
// A web address taken apart: its scheme and host in lower case.
#include <optional>
#include <string>
#include <string_view>

namespace tavik {

struct WebAddress {
  std::string text;    // the address as given
  std::string scheme;  // lower case
  std::string host;    // lower case; may be empty

  // Nothing when the text is no web address at all.
  static std::optional<WebAddress> parse(std::string_view text);
  // An https address with a host.
  bool isSecure() const { return scheme == "https" && !host.empty(); }

  friend bool operator==(const WebAddress&, const WebAddress&) = default;
};

}  // namespace tavik
