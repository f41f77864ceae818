#include "TavikCore/Events/RaceLink.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "TavikCore/Events/CustomMapNet.h"
#include "TavikCore/Events/Url.h"
#include "TavikFoundation/Text/AsciiText.h"

namespace tavik {

namespace {

std::vector<std::string> mapItems(const RaceLink::Parts& parts) {
  std::vector<std::string> items;
  if (parts.mapID) items.push_back("map=" + Url::percentEncode(*parts.mapID));
  if (parts.download) items.push_back("get=" + Url::percentEncode(*parts.download));
  return items;
}

std::string joined(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& item : items) out += (out.empty() ? "" : "&") + item;
  return out;
}

// The link text when it reads as a URL, else the fallback.
std::string checked(const std::string& text, std::string fallback) {
  return Url::split(text) ? text : std::move(fallback);
}

std::optional<std::string> codeOf(const Url& url) {
  const auto segments = url.pathSegments();
  const std::string scheme = asciiLower(url.scheme);
  if (scheme == "tavik") {
    if (asciiLower(url.host.value_or("")) != "race" || segments.empty()) return std::nullopt;
    return segments[0];
  }
  if (scheme != "https") return std::nullopt;
  const std::string host = asciiLower(url.host.value_or(""));
  const std::string_view bare = RaceLink::webHost.substr(4);
  if (host != RaceLink::webHost && host != bare) return std::nullopt;
  if (segments.empty() || segments[0] != "race") return std::nullopt;
  if (segments.size() >= 2) return segments[1];
  const auto items = url.queryItems();
  if (items.empty() || items[0].name != "code" || !items[0].value || items[0].value->empty())
    return std::nullopt;
  return items[0].value;
}

}  // namespace

std::string RaceLink::web(const Parts& parts) {
  std::vector<std::string> items{"code=" + Url::percentEncode(parts.code)};
  for (auto& item : mapItems(parts)) items.push_back(item);
  const std::string base = "https://" + std::string(webHost) + "/race";
  return checked(base + "?" + joined(items), base);
}

std::string RaceLink::app(const Parts& parts) {
  std::string text = std::string(appBase) + Url::percentEncode(parts.code);
  const auto items = mapItems(parts);
  if (!items.empty()) text += "?" + joined(items);
  return checked(text, std::string(appBase));
}

std::optional<RaceLink::Parts> RaceLink::parse(std::string_view link) {
  const auto url = Url::split(link);
  if (!url) return std::nullopt;
  auto code = codeOf(*url);
  if (!code) return std::nullopt;
  Parts parts{*code, std::nullopt, std::nullopt};
  for (const auto& item : url->queryItems()) {
    if (item.name != "map") continue;
    const std::string id = asciiLower(item.value.value_or(""));
    if (CustomMapNet::isMapID(id)) parts.mapID = id;
    break;
  }
  for (const auto& item : url->queryItems()) {
    if (item.name != "get") continue;
    if (item.value) parts.download = downloadAddress(*item.value);
    break;
  }
  return parts;
}

std::optional<std::string> RaceLink::downloadAddress(std::string_view text) {
  const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  if (text.size() > 1024) return std::nullopt;
  const auto url = Url::split(text);
  if (!url || asciiLower(url->scheme) != "https" || !url->host || url->host->empty() || url->user ||
      url->password)
    return std::nullopt;
  return std::string(text);
}

}  // namespace tavik
