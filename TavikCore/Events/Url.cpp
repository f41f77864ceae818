#include "TavikCore/Events/Url.h"

#include <curl/curl.h>

#include <memory>

namespace tavik {

namespace {

struct UrlHandle {
  void operator()(CURLU* h) const { curl_url_cleanup(h); }
};

std::optional<std::string> part(CURLU* handle, CURLUPart which) {
  char* value = nullptr;
  if (curl_url_get(handle, which, &value, 0) != CURLUE_OK || !value) return std::nullopt;
  std::string out(value);
  curl_free(value);
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

std::optional<Url> Url::split(std::string_view text) {
  // The parser wants a terminated string; an embedded NUL is no URL.
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  std::unique_ptr<CURLU, UrlHandle> handle(curl_url());
  if (!handle) return std::nullopt;
  const std::string copy(text);
  if (curl_url_set(handle.get(), CURLUPART_URL, copy.c_str(), CURLU_NON_SUPPORT_SCHEME | CURLU_PATH_AS_IS) !=
      CURLUE_OK)
    return std::nullopt;
  Url url;
  url.text = copy;
  auto scheme = part(handle.get(), CURLUPART_SCHEME);
  if (!scheme) return std::nullopt;
  url.scheme = *scheme;
  url.host = part(handle.get(), CURLUPART_HOST);
  // The parser reads "https:///a" as the host "a"; the authority there is empty.
  const std::size_t authority = copy.find("://");
  if (authority != std::string::npos && copy.compare(authority + 3, 1, "/") == 0) url.host = "";
  url.user = part(handle.get(), CURLUPART_USER);
  url.password = part(handle.get(), CURLUPART_PASSWORD);
  url.path = part(handle.get(), CURLUPART_PATH).value_or("");
  url.query = part(handle.get(), CURLUPART_QUERY);
  return url;
}

std::vector<std::string> Url::pathSegments() const {
  std::vector<std::string> out;
  std::size_t begin = 0;
  while (begin <= path.size()) {
    std::size_t end = path.find('/', begin);
    if (end == std::string::npos) end = path.size();
    if (end > begin) out.push_back(percentDecode(std::string_view(path).substr(begin, end - begin)));
    begin = end + 1;
  }
  return out;
}

std::vector<Url::QueryItem> Url::queryItems() const {
  std::vector<QueryItem> out;
  if (!query || query->empty()) return out;
  std::size_t begin = 0;
  while (begin <= query->size()) {
    std::size_t end = query->find('&', begin);
    if (end == std::string::npos) end = query->size();
    std::string_view piece = std::string_view(*query).substr(begin, end - begin);
    const std::size_t eq = piece.find('=');
    if (eq == std::string_view::npos)
      out.push_back({percentDecode(piece), std::nullopt});
    else
      out.push_back({percentDecode(piece.substr(0, eq)), percentDecode(piece.substr(eq + 1))});
    begin = end + 1;
  }
  return out;
}

std::optional<std::string> Url::item(std::string_view name) const {
  for (auto& item : queryItems())
    if (item.name == name) return item.value;
  return std::nullopt;
}

std::string Url::percentEncode(std::string_view text) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (isUnreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += digits[c >> 4];
      out += digits[c & 15];
    }
  }
  return out;
}

std::string Url::percentDecode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
      out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace tavik
