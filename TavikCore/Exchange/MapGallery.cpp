#include "TavikCore/Exchange/MapGallery.h"

#include <algorithm>
#include <cstdio>

#include "TavikCore/Exchange/MapGalleryText.h"
#include "TavikCore/Settings/Localizer.h"

namespace tavik {
namespace {

struct TagText {
  MapGallery::Tag tag;
  std::string_view raw;
  const char* title;
  const char* comment;
  std::string_view symbol;
};

constexpr TagText tagTexts[] = {
    {MapGallery::Tag::climbing, "climbing", "Climbing",
     "Gallery tag, under 14 characters: maps with much climbing", "mountain.2.fill"},
    {MapGallery::Tag::flat, "flat", "Flat", "Gallery tag, under 14 characters: flat maps", "road.lanes"},
    {MapGallery::Tag::crit, "crit", "Crit",
     "Gallery tag, under 14 characters: maps with a short circuit for criterium races",
     "arrow.triangle.2.circlepath"},
    {MapGallery::Tag::realPlace, "real-place", "Real place",
     "Gallery tag, under 14 characters: maps of real roads from OpenStreetMap", "mappin.and.ellipse"},
    {MapGallery::Tag::fantasy, "fantasy", "Fantasy",
     "Gallery tag, under 14 characters: made-up fantastical worlds", "sparkles"},
};

struct SortText {
  MapGallery::Sort sort;
  std::string_view raw;
  const char* title;
  const char* comment;
};

constexpr SortText sortTexts[] = {
    {MapGallery::Sort::rating, "rating", "Top rated",
     "Gallery order, under 16 characters: sort maps by rating"},
    {MapGallery::Sort::newest, "newest", "Newest", "Gallery order, under 16 characters: newest maps first"},
    {MapGallery::Sort::mostRidden, "mostRidden", "Most ridden",
     "Gallery order, under 16 characters: sort maps by how often they are ridden"},
};

const TagText& textOf(MapGallery::Tag tag) {
  return tagTexts[static_cast<int>(tag)];
}
const SortText& textOf(MapGallery::Sort sort) {
  return sortTexts[static_cast<int>(sort)];
}

// Newer first, then by name as a file browser lists them.
bool tieBreak(const MapGallery::Entry& a, const MapGallery::Entry& b) {
  if (a.added != b.added) return a.added > b.added;
  return galleryText::nameLess(a.name, b.name);
}

std::string haystack(const MapGallery::Entry& e) {
  std::string text = e.name + " " + e.author.name + " " + e.blurb;
  for (const auto& route : e.routes) text += " " + route.name;
  for (auto tag : e.tags) text += " " + MapGallery::title(tag);
  for (auto tag : e.tags) text += " " + std::string(MapGallery::rawValue(tag));
  return MapGallery::normalised(text);
}

std::vector<std::string> words(const std::string& normalisedText) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < normalisedText.size()) {
    auto end = normalisedText.find(' ', start);
    if (end == std::string::npos) end = normalisedText.size();
    if (end > start) out.push_back(normalisedText.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace

std::string_view MapGallery::rawValue(Status status) {
  return status == Status::checked ? "checked" : "community";
}
std::string_view MapGallery::rawValue(Tag tag) {
  return textOf(tag).raw;
}
std::string_view MapGallery::rawValue(Sort sort) {
  return textOf(sort).raw;
}
std::string MapGallery::title(Tag tag) {
  return tr(textOf(tag).title, textOf(tag).comment);
}
std::string MapGallery::title(Sort sort) {
  return tr(textOf(sort).title, textOf(sort).comment);
}
std::string_view MapGallery::symbol(Tag tag) {
  return textOf(tag).symbol;
}

std::optional<MapGallery::Tag> MapGallery::tag(std::string_view raw) {
  for (const auto& t : tagTexts)
    if (t.raw == raw) return t.tag;
  return std::nullopt;
}

std::optional<MapGallery::Sort> MapGallery::sort(std::string_view raw) {
  for (const auto& s : sortTexts)
    if (s.raw == raw) return s.sort;
  return std::nullopt;
}

std::string MapGallery::normalised(std::string_view text) {
  return galleryText::normalised(text);
}

std::string MapGallery::Entry::Author::page() const {
  return key ? "key:" + *key : "name:" + MapGallery::normalised(name);
}

std::optional<std::string> MapGallery::listingProblem(const std::vector<double>& lapLengths) {
  double longest = 0;
  for (double length : lapLengths) {
    if (length >= listedLap - 0.5) return std::nullopt;  // a NaN never counts
    if (length > longest) longest = length;
  }
  char km[32];
  std::snprintf(km, sizeof km, "%.1f", longest / 1000);
  return tr(
      "The gallery lists maps with at least one route of 5 km or more; this map's longest is %@ km. Short "
      "circuits are fine as extra routes.",
      "Submit to gallery: why the gallery wouldn't list a map. %@ is the longest lap in km, such as 3.2.",
      std::string(km));
}

std::vector<MapGallery::Entry> MapGallery::browse(std::optional<Tag> tag, std::string_view search, Sort sort,
                                                  const std::set<std::string>& hidden,
                                                  const RatingLookup& rating) const {
  const auto searchWords = words(normalised(search));
  std::vector<Entry> kept;
  for (const auto& e : zaza) {
    if (hidden.count(e.id)) continue;
    if (tag && std::find(e.tags.begin(), e.tags.end(), *tag) == e.tags.end()) continue;
    if (!searchWords.empty()) {
      const std::string hay = haystack(e);
      if (!std::all_of(searchWords.begin(), searchWords.end(),
                       [&](const std::string& w) { return hay.find(w) != std::string::npos; }))
        continue;
    }
    kept.push_back(e);
  }
  auto figures = [&](const Entry& e) -> std::optional<GalleryRatings::Map> {
    if (rating) return rating(e.id);
    if (!ratings) return std::nullopt;
    auto found = ratings->zaza.find(e.id);
    if (found == ratings->zaza.end()) return std::nullopt;
    return found->second;
  };
  std::stable_sort(kept.begin(), kept.end(), [&](const Entry& a, const Entry& b) {
    const auto fa = sort == Sort::newest ? std::nullopt : figures(a);
    const auto fb = sort == Sort::newest ? std::nullopt : figures(b);
    if (sort == Sort::rating) {
      const double sa = fa ? fa->score : GalleryRatings::prior;
      const double sb = fb ? fb->score : GalleryRatings::prior;
      if (sa != sb) return sa > sb;
      const std::int64_t ca = fa ? fa->count : 0, cb = fb ? fb->count : 0;
      if (ca != cb) return ca > cb;
    } else if (sort == Sort::mostRidden) {
      const std::int64_t ra = fa ? fa->rides : 0, rb = fb ? fb->rides : 0;
      if (ra != rb) return ra > rb;
    }
    return tieBreak(a, b);
  });
  return kept;
}

std::vector<MapGallery::Entry> MapGallery::zazaBy(const Entry::Author& author,
                                                  const std::set<std::string>& hidden) const {
  const std::string page = author.page();
  std::vector<Entry> out;
  for (const auto& e : zaza)
    if (!hidden.count(e.id) && e.author.page() == page) out.push_back(e);
  std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.added > b.added; });
  return out;
}

std::optional<MapGallery::Curator> MapGallery::curator(std::string_view key) const {
  const std::string wanted = galleryText::lower(key);
  for (const auto& c : curators)
    if (c.key == wanted) return c;
  return std::nullopt;
}

}  // namespace tavik
