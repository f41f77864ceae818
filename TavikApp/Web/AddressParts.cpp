#include "TavikApp/Web/AddressParts.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

namespace tavik {

namespace {

struct Url {
  CURLU* handle = curl_url();
  ~Url() { curl_url_cleanup(handle); }
  std::optional<std::string> get(CURLUPart part) const {
    char* text = nullptr;
    if (curl_url_get(handle, part, &text, 0) != CURLUE_OK || !text) return std::nullopt;
    std::string out(text);
    curl_free(text);
    return out;
  }
};

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

bool load(Url& url, std::string_view text) {
  if (!url.handle || text.find('\0') != std::string_view::npos) return false;
  const std::string copy(text);
  return curl_url_set(url.handle, CURLUPART_URL, copy.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
}

}  // namespace

std::optional<AddressParts> AddressParts::parse(std::string_view text) {
  Url url;
  if (!load(url, text)) return std::nullopt;
  AddressParts parts;
  auto scheme = url.get(CURLUPART_SCHEME);
  if (!scheme) return std::nullopt;
  parts.scheme = lower(*scheme);
  parts.host = lower(url.get(CURLUPART_HOST).value_or(""));
  // curl reads "https:///x" as the host "x"; the address has no host.
  const auto slashes = text.find("://");
  if (slashes != std::string_view::npos && text.substr(slashes + 3, 1) == "/") parts.host.clear();
  parts.port = url.get(CURLUPART_PORT);
  parts.user = url.get(CURLUPART_USER);
  parts.password = url.get(CURLUPART_PASSWORD);
  parts.path = url.get(CURLUPART_PATH).value_or("");
  parts.query = url.get(CURLUPART_QUERY);
  parts.fragment = url.get(CURLUPART_FRAGMENT);
  return parts;
}

std::optional<std::string> AddressParts::appendingQueryItem(std::string_view address, std::string_view name,
                                                            std::string_view value) {
  Url url;
  if (!load(url, address)) return std::nullopt;
  const std::string item = std::string(name) + "=" + std::string(value);
  if (curl_url_set(url.handle, CURLUPART_QUERY, item.c_str(), CURLU_APPENDQUERY | CURLU_URLENCODE) !=
      CURLUE_OK)
    return std::nullopt;
  return url.get(CURLUPART_URL);
}

}  // namespace tavik
