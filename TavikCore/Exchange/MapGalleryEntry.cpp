// Reading and writing one gallery entry and one curator record. Entries come
// from the web: every text and list is cut to its limit, soft problems drop
// the part concerned, and only the faults that make an entry useless fail it.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "TavikCore/Exchange/MapGallery.h"
#include "TavikCore/Exchange/MapGalleryText.h"
#include "TavikFoundation/JSON/JSONFields.h"
#include "TavikFoundation/Web/WebAddress.h"

namespace tavik {
namespace {

using Entry = MapGallery::Entry;

std::string cut(std::string text, std::size_t most) {
  return galleryText::firstCharacters(text, most);
}

// A whole number, or nothing when absent; a fraction fails as any mistyped
// value does, and a count too large for 64 bits reads as the largest one.
std::optional<std::int64_t> wholeCount(JSONFields& f, std::string_view key) {
  const JSONValue* v = f.find(key);
  if (!v) return std::nullopt;
  const double* n = v->asNumber();
  if (n && *n == std::trunc(*n) && std::fabs(*n) > 9.0e15) {
    if (auto exact = v->asSigned64()) return exact;
    return *n > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
  }
  return JSONValue::integer(*v, f.at(key));
}

std::optional<std::string> hexKey(const std::optional<std::string>& text) {
  if (!text || !galleryText::isHex64(*text)) return std::nullopt;
  return galleryText::lower(*text);
}

Entry::Author readAuthor(const JSONValue& json, const std::string& path) {
  JSONFields f(json, path);
  Entry::Author author;
  author.key = hexKey(f.optString("key"));
  author.name = cut(f.string("name"), 40);
  return author;
}

std::vector<MapGallery::Tag> readTags(JSONFields& f) {
  std::vector<MapGallery::Tag> tags;
  for (const std::string& raw : f.strings("tags")) {
    auto tag = MapGallery::tag(raw);
    if (tag && std::find(tags.begin(), tags.end(), *tag) == tags.end()) tags.push_back(*tag);
  }
  return tags;
}

std::vector<std::string> readURLs(JSONFields& f, const std::string& entryPath) {
  std::vector<std::string> urls;
  if (const JSONValue* v = f.find("urls")) {
    const std::string path = f.at("urls");
    const JSONArray& list = JSONValue::array(*v, path);
    for (std::size_t i = 0; i < list.size() && i < Entry::maxURLs; ++i)
      if (auto url = Entry::httpsURL(JSONValue::string(list[i], JSONValue::elementPath(path, i))))
        urls.push_back(*url);
  }
  if (urls.empty()) throw MapDecodeError(entryPath + ".urls", "needs at least one https address");
  return urls;
}

std::optional<Entry::Preview> readPreview(JSONFields& f) {
  const JSONValue* v = f.find("preview");
  if (!v) return std::nullopt;
  JSONFields p(*v, f.at("preview"));
  const std::string sha256 = galleryText::lower(p.string("sha256"));
  auto url = Entry::httpsURL(p.string("url"));
  if (!url || !galleryText::isHex64(sha256)) return std::nullopt;
  return Entry::Preview{*url, sha256};
}

std::optional<Entry::Segment> readSegment(const JSONValue& json, const std::string& path) {
  JSONFields f(json, path);
  const std::string kind = f.string("kind");
  Entry::Segment segment;
  if (kind == "kom")
    segment.kind = RaceSegment::Kind::kom;
  else if (kind == "sprint")
    segment.kind = RaceSegment::Kind::sprint;
  else
    return std::nullopt;
  segment.name = cut(f.string("name"), 48);
  segment.start = f.number("start", 0);
  segment.end = f.number("end", 0);
  return segment;
}

std::vector<double> readProfile(JSONFields& f) {
  std::vector<double> heights;
  const JSONValue* v = f.find("profile");
  if (!v) return heights;
  const std::string path = f.at("profile");
  const JSONArray& list = JSONValue::array(*v, path);
  for (std::size_t i = 0; i < list.size() && i < Entry::maxProfile; ++i) {
    const double h = JSONValue::number(list[i], JSONValue::elementPath(path, i));
    if (std::isfinite(h)) heights.push_back(h);
  }
  return heights;
}

Entry::Route readRoute(const JSONValue& json, const std::string& path) {
  JSONFields f(json, path);
  Entry::Route route;
  route.length = f.number("length");
  route.climb = f.number("climb", 0);
  const bool lengthFits = std::isfinite(route.length) && route.length > 0 && route.length < 1'000'000;
  const bool climbFits = std::isfinite(route.climb) && route.climb >= 0 && route.climb < 100'000;
  if (!lengthFits || !climbFits) throw MapDecodeError(path, "its length or climb isn't a lap's");
  route.profile = readProfile(f);
  for (auto& segment : f.optList("segments", readSegment))
    if (segment && route.segments.size() < Entry::maxSegments) route.segments.push_back(std::move(*segment));
  route.id = cut(f.string("id"), 40);
  route.name = cut(f.string("name"), 80);
  return route;
}

std::optional<Entry::Previous> readPrevious(JSONFields& f) {
  const JSONValue* v = f.find("previous");
  if (!v) return std::nullopt;
  JSONFields p(*v, f.at("previous"));
  Entry::Previous previous;
  previous.id = galleryText::lower(p.string("id"));
  if (!galleryText::isHex64(previous.id)) return std::nullopt;
  previous.version = wholeCount(p, "version").value_or(0);
  if (const JSONValue* mean = p.find("mean")) previous.mean = JSONValue::number(*mean, p.at("mean"));
  previous.count = wholeCount(p, "count");
  return previous;
}

JSONValue routeJSON(const Entry::Route& route) {
  JSONArray profile;
  for (double h : route.profile) profile.push_back(JSONValue::number(h));
  JSONArray segments;
  for (const auto& s : route.segments)
    segments.push_back(
        JSONValue::object({{"kind", JSONValue::string(s.kind == RaceSegment::Kind::kom ? "kom" : "sprint")},
                           {"name", JSONValue::string(s.name)},
                           {"start", JSONValue::number(s.start)},
                           {"end", JSONValue::number(s.end)}}));
  return JSONValue::object({{"id", JSONValue::string(route.id)},
                            {"name", JSONValue::string(route.name)},
                            {"length", JSONValue::number(route.length)},
                            {"climb", JSONValue::number(route.climb)},
                            {"profile", JSONValue::array(std::move(profile))},
                            {"segments", JSONValue::array(std::move(segments))}});
}

}  // namespace

Entry::Author Entry::Author::make(std::string name, std::optional<std::string> key) {
  if (key) key = galleryText::lower(*key);
  return {std::move(name), std::move(key)};
}

Entry::Preview Entry::Preview::make(std::string url, std::string sha256) {
  return {std::move(url), galleryText::lower(sha256)};
}

std::optional<std::string> Entry::httpsURL(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  auto address = WebAddress::parse(text);
  if (!address || !address->isSecure()) return std::nullopt;
  return std::string(text);
}

Entry Entry::read(const JSONValue& json, const std::string& path) {
  JSONFields f(json, path);
  Entry e;
  e.id = galleryText::lower(f.string("id"));
  if (!galleryText::isHex64(e.id)) throw MapDecodeError(f.at("id"), "must be a map's ID, 64 hex digits");
  e.slug = cut(f.optString("slug").value_or(""), 40);
  e.name = cut(f.string("name"), 80);
  if (e.name.empty()) throw MapDecodeError(f.at("name"), "can't be empty");
  e.blurb = cut(f.optString("blurb").value_or(""), 600);
  e.version = std::max<std::int64_t>(wholeCount(f, "version").value_or(1), 1);
  e.author = readAuthor(f.need("author"), f.at("author"));
  if (auto license = f.optString("license")) e.license = cut(*license, 64);
  e.added = f.number("added", 0);
  const std::string status = f.string("status");
  if (status == "checked")
    e.status = Status::checked;
  else if (status == "community")
    e.status = Status::community;
  else
    throw MapDecodeError(f.at("status"), "must be checked or community");
  e.reviewer = hexKey(f.optString("reviewer"));
  e.tags = readTags(f);
  e.bytes = std::max<std::int64_t>(wholeCount(f, "bytes").value_or(0), 0);
  e.urls = readURLs(f, path);
  e.preview = readPreview(f);
  e.routes = f.list("routes", readRoute);
  if (e.routes.empty()) throw MapDecodeError(f.at("routes"), "needs at least one route");
  if (e.routes.size() > maxRoutes) e.routes.resize(maxRoutes);
  e.previous = readPrevious(f);
  return e;
}

JSONValue Entry::json() const {
  JSONArray tagList;
  for (Tag t : tags) tagList.push_back(JSONValue::string(std::string(rawValue(t))));
  JSONArray urlList;
  for (const auto& url : urls) urlList.push_back(JSONValue::string(url));
  JSONArray routeList;
  for (const auto& route : routes) routeList.push_back(routeJSON(route));
  JSONObject authorObject{{"name", JSONValue::string(author.name)}};
  if (author.key) authorObject.set("key", JSONValue::string(*author.key));
  JSONObject o{{"id", JSONValue::string(id)},
               {"slug", JSONValue::string(slug)},
               {"name", JSONValue::string(name)},
               {"blurb", JSONValue::string(blurb)},
               {"version", JSONValue::signedInteger(version)},
               {"added", JSONValue::number(added)},
               {"status", JSONValue::string(std::string(rawValue(status)))},
               {"tags", JSONValue::array(std::move(tagList))},
               {"bytes", JSONValue::signedInteger(bytes)},
               {"urls", JSONValue::array(std::move(urlList))},
               {"author", JSONValue::object(std::move(authorObject))},
               {"routes", JSONValue::array(std::move(routeList))}};
  if (license) o.set("license", JSONValue::string(*license));
  if (reviewer) o.set("reviewer", JSONValue::string(*reviewer));
  if (preview)
    o.set("preview", JSONValue::object({{"url", JSONValue::string(preview->url)},
                                        {"sha256", JSONValue::string(preview->sha256)}}));
  if (previous) {
    JSONObject p{{"id", JSONValue::string(previous->id)},
                 {"version", JSONValue::signedInteger(previous->version)}};
    if (previous->mean) p.set("mean", JSONValue::number(*previous->mean));
    if (previous->count) p.set("count", JSONValue::signedInteger(*previous->count));
    o.set("previous", JSONValue::object(std::move(p)));
  }
  return JSONValue::object(std::move(o));
}

MapGallery::Curator MapGallery::Curator::read(const JSONValue& json, const std::string& path) {
  JSONFields f(json, path);
  Curator c;
  c.key = galleryText::lower(f.string("key"));
  c.name = cut(f.string("name"), 40);
  c.since = f.number("since", 0);
  c.maintainer = galleryText::lower(f.string("maintainer"));
  c.signature = galleryText::lower(f.string("signature"));
  return c;
}

JSONValue MapGallery::Curator::json() const {
  return JSONValue::object({{"key", JSONValue::string(key)},
                            {"name", JSONValue::string(name)},
                            {"since", JSONValue::number(since)},
                            {"maintainer", JSONValue::string(maintainer)},
                            {"signature", JSONValue::string(signature)}});
}

}  // namespace tavik
