#include "Tavik_Zaza/Maker/OverpassClient.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <unordered_set>

#include "TavikFoundation/Crypto/Crypto.h"
#include "TavikFoundation/Text/UTF8Lossy.h"
#include "TavikFoundation/Web/WebAddress.h"

namespace tavik {

namespace {

// "%.6f" whatever the process's locale.
std::string fixed6(double v) {
  char buffer[64];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6).ptr;
  return std::string(buffer, end);
}

std::string hostOf(const std::string& url) {
  auto address = WebAddress::parse(url);
  return address && !address->host.empty() ? address->host : "a server";
}

bool contains(ByteView body, std::string_view needle) {
  std::string_view text = asText(body);
  return text.find(needle) != std::string_view::npos;
}

}  // namespace

std::optional<std::filesystem::path> OverpassClient::cacheFile(const std::string& text) const {
  if (!cache) return std::nullopt;
  static constexpr char digits[] = "0123456789abcdef";
  std::string name;
  for (std::uint8_t b : crypto::sha256(asBytes(text))) {
    name += digits[b >> 4];
    name += digits[b & 15];
  }
  return *cache / (name + ".json");
}

std::string OverpassClient::formBody(const std::string& text) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string body = "data=";
  for (unsigned char c : text) {
    if (std::isalnum(c) && c < 0x80) {
      body += static_cast<char>(c);
    } else if (c == '-' || c == '.' || c == '_' || c == '*') {
      body += static_cast<char>(c);
    } else if (c == ' ') {
      body += '+';  // "%20" becomes "+"
    } else {
      body += '%';
      body += digits[c >> 4];
      body += digits[c & 15];
    }
  }
  return body;
}

std::optional<std::string> OverpassClient::problem(ByteView body) {
  auto first = std::find_if(body.begin(), body.end(),
                            [](std::uint8_t b) { return b != ' ' && b != '\t' && b != '\n' && b != '\r'; });
  if (first == body.end() || *first != '{') return "the reply wasn't data";
  std::string tail = lossyUTF8(asText(body.subspan(body.size() - std::min<std::size_t>(body.size(), 2048))));
  auto remark = tail.find("\"remark\"");
  if (remark != std::string::npos && tail.find("error", remark + 8) != std::string::npos)
    return "the server ran out of time";
  return std::nullopt;
}

HttpResponse OverpassClient::fetch(const HttpRequest& request, double within,
                                   const HttpCancel* cancel) const {
  HttpRequest limited = request;
  limited.timeout = std::chrono::milliseconds(static_cast<std::int64_t>(std::max(0.0, within) * 1000));
  try {
    return session.perform(limited, {}, cancel);
  } catch (const HttpClient::Failure& f) {
    if (f.kind == HttpClient::Failure::Kind::timedOut) throw TookTooLong();
    throw;
  }
}

std::optional<std::string> OverpassClient::judge(const HttpResponse& response, const std::string& host,
                                                 const std::optional<std::string>& mustHave) {
  if (response.status != 200) return host + " said " + std::to_string(response.status);
  ByteView body = asBytes(response.body);
  if (auto why = problem(body)) return why;
  if (mustHave && !contains(body, *mustHave)) return host + " answered with nothing";
  return std::nullopt;
}

Bytes OverpassClient::query(const std::string& text, const std::optional<std::string>& mustHave,
                            const HttpCancel* cancel) const {
  if (endpoints.empty()) throw Refused("there is no Overpass endpoint to ask");
  for (const auto& e : endpoints)
    if (!WebAddress::parse(e) || WebAddress::parse(e)->host.empty())
      throw Refused("an Overpass endpoint isn't a web address: " + e);

  auto file = cacheFile(text);
  if (file) {
    // A cached reply is checked like a fresh one; a bad one is fetched again.
    if (auto bytes = readCacheFile(*file, replyCap)) {
      HttpResponse cached{200, std::nullopt, "", std::string(asText(*bytes))};
      if (!judge(cached, "the cache", mustHave)) return *bytes;
    }
  }
  int n = std::max(1, tries);
  double w = firstWait;
  std::string reason;
  for (int k = 0;;) {
    checkCancel(cancel);
    const std::string& url = endpoints[k % endpoints.size()];
    std::string host = hostOf(url);
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.headers = {{"User-Agent", "Tavik Zaza"},
                       {"Content-Type", "application/x-www-form-urlencoded; charset=utf-8"}};
    request.body = formBody(text);
    request.maxBytes = replyCap;
    std::optional<std::string> why;
    try {
      HttpResponse response = fetch(request, replyWithin, cancel);
      why = judge(response, host, mustHave);
      if (!why) {
        if (file) writeCacheFile(*file, asBytes(response.body));
        return Bytes(response.body.begin(), response.body.end());
      }
    } catch (const HttpClient::Failure& f) {
      if (f.kind == HttpClient::Failure::Kind::cancelled) throw TaskCancelled();
      why = host + ": " + f.what();
    } catch (const TookTooLong& t) {
      why = host + ": " + t.what();
    }
    reason = *why;
    if (k + 1 < tries) {
      if (onRetry)
        onRetry("OpenStreetMap's server is busy (" + reason + "); asking another in " +
                std::to_string(static_cast<std::int64_t>(w)) + " s…");
      wait(std::chrono::milliseconds(static_cast<std::int64_t>(w * 1000)), cancel);
      w = std::min(2 * w, longestWait);
    }
    if (++k == n) throw Failure(reason);
  }
}

std::string OverpassClient::highwaysQuery(double south, double west, double north, double east) {
  return std::string("[out:json][timeout:180];\nway[\"highway\"~\"") +
         "^(trunk|trunk_link|primary|primary_link|secondary|secondary_link|tertiary|tertiary_link|"
         "unclassified|"
         "residential|living_street|service|road|track|cycleway|path|bridleway|pedestrian|busway)$" +
         "\"][\"access\"!~\"^(private|no)$\"][\"bicycle\"!=\"no\"](" + fixed6(south) + "," + fixed6(west) +
         "," + fixed6(north) + "," + fixed6(east) + ");\nout geom;";
}

std::vector<OSMWay> OverpassClient::highways(double south, double west, double north, double east,
                                             const HttpCancel* cancel) const {
  bool finite = std::isfinite(south) && std::isfinite(west) && std::isfinite(north) && std::isfinite(east);
  if (!finite || south > north || west > east) throw Refused("the box for the roads isn't a proper box");
  double dLat = north - south, dLon = east - west;
  std::int64_t rows = std::max<std::int64_t>(1, std::ceil(dLat / tileDegrees));
  std::int64_t columns = std::max<std::int64_t>(1, std::ceil(dLon / tileDegrees));
  if (rows * columns > mostTiles) throw Refused("the box for the roads is too large");

  std::vector<OSMWay> ways;
  std::unordered_set<std::int64_t> seen;
  for (std::int64_t i = 0; i < rows; ++i)
    for (std::int64_t j = 0; j < columns; ++j) {
      double s = south + i * dLat / rows, n = south + (i + 1) * dLat / rows;
      double w = west + j * dLon / columns, e = west + (j + 1) * dLon / columns;
      OSMData data = OSMData::read(query(highwaysQuery(s, w, n, e), std::nullopt, cancel));
      for (auto& way : data.ways)
        if (seen.insert(way.id).second) ways.push_back(std::move(way));
    }
  return ways;
}

}  // namespace tavik
