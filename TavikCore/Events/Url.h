#pragma once
// The few URL services race links need, over libcurl's URL parser: splitting
// an absolute URL into its parts, query items, and percent-encoding.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik {

struct Url {
  struct QueryItem {
    std::string name;                  // percent escapes decoded
    std::optional<std::string> value;  // absent when the item has no "="
  };

  std::string text;  // the URL as written
  std::string scheme;
  std::optional<std::string> host;
  std::optional<std::string> user;
  std::optional<std::string> password;
  std::string path;  // still percent-encoded
  std::optional<std::string> query;

  // None when the text is not an absolute URL with a scheme. Paths are kept
  // as written (no dot-segment folding) and any scheme is allowed.
  static std::optional<Url> split(std::string_view text);

  // The path cut at every "/", empty pieces dropped, escapes decoded.
  std::vector<std::string> pathSegments() const;
  std::vector<QueryItem> queryItems() const;
  // The value of the first item named exactly `name`.
  std::optional<std::string> item(std::string_view name) const;

  // Every byte outside A-Z, a-z, 0-9 and "-._~" as %XX (capital hex).
  static std::string percentEncode(std::string_view text);
  static std::string percentDecode(std::string_view text);
};

}  // namespace tavik
