#include "TavikFoundation/Web/WebAddress.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

namespace tavik {

namespace {

std::string lower(const char* text) {
  std::string out(text ? text : "");
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

}  // namespace

std::optional<WebAddress> WebAddress::parse(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  CURLU* handle = curl_url();
  if (!handle) return std::nullopt;
  std::optional<WebAddress> out;
  std::string copy(text);
  if (curl_url_set(handle, CURLUPART_URL, copy.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK) {
      curl_url_get(handle, CURLUPART_HOST, &host, 0);
      out = WebAddress{copy, lower(scheme), lower(host)};
      // curl reads "https:///x" as the host "x"; the address has no host.
      auto slashes = copy.find("://");
      if (slashes != std::string::npos && copy.compare(slashes + 3, 1, "/") == 0) out->host.clear();
    }
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(handle);
  return out;
}

}  // namespace tavik
