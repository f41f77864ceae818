#pragma once
// A web address split into the parts the status and gallery rules test:
// scheme and host in lower case, port, user and password as written.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavik {

struct AddressParts {
  std::string scheme;
  std::string host;
  std::optional<std::string> port;
  std::optional<std::string> user;
  std::optional<std::string> password;
  std::string path;
  std::optional<std::string> query;  // without the "?"
  std::optional<std::string> fragment;

  // Nothing when the text is not an absolute address.
  static std::optional<AddressParts> parse(std::string_view text);
  // The address with one query item added after the ones it has; nothing when
  // it can't be rebuilt.
  static std::optional<std::string> appendingQueryItem(std::string_view address, std::string_view name,
                                                       std::string_view value);
};

}  // namespace tavik
