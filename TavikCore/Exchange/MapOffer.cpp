#include "TavikCore/Exchange/MapOffer.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "TavikFoundation/Text/TextFold.h"

namespace tavik {

namespace {

// Space separators and the tab; line breaks stay.
bool isBlank(char32_t c) {
  return c == U'\t' || u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR;
}

std::u32string stripped(std::u32string s) {
  std::size_t a = 0, b = s.size();
  while (a < b && isBlank(s[a])) ++a;
  while (b > a && isBlank(s[b - 1])) --b;
  return s.substr(a, b - a);
}

std::optional<std::string> offeredID(const std::optional<std::string>& raw) {
  std::u32string s = TextFold::scalars(raw.value_or(""));
  for (auto& c : s) c = static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
  s = stripped(std::move(s));
  if (s.size() != 64) return std::nullopt;
  for (char32_t c : s)
    if (!((c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'f'))) return std::nullopt;
  return TextFold::utf8(s);
}

std::optional<WebAddress> offeredURL(const std::optional<std::string>& raw) {
  if (!raw) return std::nullopt;
  auto address = WebAddress::parse(TextFold::utf8(stripped(TextFold::scalars(*raw))));
  if (!address || !address->isSecure()) return std::nullopt;
  return address;
}

}  // namespace

MapOffer::Reading MapOffer::read(const std::vector<std::optional<Raw>>& raws) {
  Reading out;
  std::map<std::int64_t, std::string> claimed;
  const std::size_t count = std::min(raws.size(), maxCount);
  for (std::size_t n = 0; n < count; ++n) {
    const std::string label = "zaza[" + std::to_string(n) + "]";
    const auto& raw = raws[n];
    if (!raw) {
      out.problems.push_back(label + ": unreadable; left out");
      continue;
    }
    auto id = offeredID(raw->id);
    if (!id) {
      out.problems.push_back(label + ": id must be the map's ID, 64 hex digits (`tavik map hash`); left out");
      continue;
    }
    auto url = offeredURL(raw->url);
    if (!url) {
      out.problems.push_back(label + ": url must be an https link to the .tavikmap file; left out");
      continue;
    }
    if (std::any_of(out.offers.begin(), out.offers.end(), [&](const MapOffer& o) { return o.id == *id; })) {
      out.problems.push_back(label + ": the same map is offered twice; left out");
      continue;
    }
    MapOffer offer{*id, *url, {}};
    for (const auto& [route, index] : raw->indexes.value_or(std::map<std::string, std::int64_t>{})) {
      const std::string where = label + ".indexes." + route + ": " + std::to_string(index);
      if (index < lowestIndex || index > highestIndex) {
        out.problems.push_back(where + " isn't " + std::to_string(lowestIndex) + " to " +
                               std::to_string(highestIndex) + "; that route is solo only");
      } else if (auto owner = claimed.find(index); owner != claimed.end()) {
        out.problems.push_back(where + " is already " + owner->second + "'s; that route is solo only");
      } else {
        claimed[index] = route;
        offer.indexes[route] = index;
      }
    }
    out.offers.push_back(std::move(offer));
  }
  if (raws.size() > maxCount)
    out.problems.push_back("zaza: only the first " + std::to_string(maxCount) + " are read");
  return out;
}

}  // namespace tavik
