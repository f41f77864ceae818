#include "TavikCore/Community/RatingTally.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include "TavikFoundation/Text/AsciiText.h"

namespace tavik {

RatingTally::Figures::Figures(double weight, double mean, std::int64_t count,
                              const std::vector<std::int64_t>& stars, std::int64_t rides)
    : weight(std::isfinite(weight) && weight > 0 ? weight : 0),
      count(std::max<std::int64_t>(count, 0)),
      rides(std::max<std::int64_t>(rides, 0)) {
  starWeight = (std::isfinite(mean) ? std::clamp(mean, 0.0, 5.0) : 0) * this->weight;
  for (std::size_t i = 0; i < this->stars.size() && i < stars.size(); ++i)
    this->stars[i] = std::max<std::int64_t>(stars[i], 0);
}

void RatingTally::Figures::add(std::int64_t s, double w, std::int64_t r) {
  if (s < 1 || s > 5 || !std::isfinite(w) || w <= 0) return;
  weight += w;
  starWeight += static_cast<double>(s) * w;
  ++count;
  ++stars[static_cast<std::size_t>(s - 1)];
  rides += std::clamp<std::int64_t>(r, 0, maxRides);
}

RatingTally::Figures RatingTally::Figures::operator+(const Figures& o) const {
  Figures out;
  out.weight = weight + o.weight;
  out.starWeight = starWeight + o.starWeight;
  out.count = count + o.count;
  out.rides = rides + o.rides;
  out.stars.resize(std::min(stars.size(), o.stars.size()));
  for (std::size_t i = 0; i < out.stars.size(); ++i) out.stars[i] = stars[i] + o.stars[i];
  return out;
}

RatingTally::MapFigures RatingTally::MapFigures::operator+(const MapFigures& o) const {
  MapFigures out{all + o.all, routes};
  for (const auto& [route, figures] : o.routes) {
    auto [at, fresh] = out.routes.try_emplace(route, figures);
    if (!fresh) at->second = at->second + figures;
  }
  return out;
}

double RatingTally::rounded(double x) {
  if (!std::isfinite(x)) return 0;
  return std::round(x * 100) / 100;
}

RatingTally::MapFigures RatingTally::tally(const std::vector<RatingBook::Entry>& entries,
                                           const Weight& weight) {
  MapFigures out;
  for (const RatingBook::Entry& e : entries) {
    double w = weight(e.key);
    if (!std::isfinite(w) || w <= 0) continue;
    w = std::min(w, 1.0);
    out.all.add(e.rating.stars, w, e.rating.rides);
    out.routes[e.rating.route].add(e.rating.stars, w, e.rating.rides);
  }
  std::erase_if(out.routes, [](const auto& route) { return route.second.count == 0; });
  return out;
}

std::map<std::string, RatingTally::MapFigures> RatingTally::tally(
    const RatingBook& book, const std::optional<std::set<std::string>>& maps, double from, double to,
    const Weight& weight) {
  std::map<std::string, std::vector<RatingBook::Entry>> groups;
  for (const RatingBook::Entry& e : book.entries()) {
    if (e.signed_ < from || e.signed_ > to) continue;
    if (maps && !maps->contains(e.rating.map)) continue;
    groups[e.rating.map].push_back(e);
  }
  std::map<std::string, MapFigures> out;
  for (auto& [map, entries] : groups) {
    std::sort(entries.begin(), entries.end(), RatingBook::older);
    MapFigures figures = tally(entries, weight);
    if (figures.all.count > 0) out.emplace(map, std::move(figures));
  }
  return out;
}

RatingTally::MapFigures::MapFigures(const GalleryRatings::Map& p)
    : all(p.weight, p.mean, p.count, p.stars, p.rides) {
  for (const auto& [id, r] : p.routes) routes.emplace(id, Figures(r.weight, r.mean, r.count, {}, 0));
}

GalleryRatings::Map RatingTally::MapFigures::published() const {
  GalleryRatings::Map out{
      rounded(all.mean()), rounded(all.score()), all.count, rounded(all.weight), all.stars, all.rides, {}};
  for (const auto& [id, f] : routes) out.routes[id] = {rounded(f.mean()), f.count, rounded(f.weight)};
  return out;
}

GalleryRatings RatingTally::summary(const RatingBook& book, const std::set<std::string>& maps, double issued,
                                    const std::map<std::string, std::string>& authors, const Weight& weight) {
  const double cut = std::floor(issued);
  std::map<std::string, GalleryRatings::Map> out;
  for (const std::string& map : maps) {
    const auto author = authors.find(map);
    std::vector<RatingBook::Entry> kept;
    for (const RatingBook::Entry& e : book.ratings(map)) {
      if (e.signed_ > cut) continue;
      if (author != authors.end() && hex(e.key) == asciiLower(author->second)) continue;
      kept.push_back(e);
    }
    const MapFigures figures = tally(kept, weight);
    if (figures.all.count > 0) out.emplace(map, figures.published());
  }
  return GalleryRatings(cut, std::move(out), "", "");
}

std::optional<RatingTally::MapFigures> RatingTally::merged(const std::optional<GalleryRatings>& summary,
                                                           const RatingBook& book, const std::string& map,
                                                           const Weight& weight) {
  const double cut = summary ? summary->issued : -std::numeric_limits<double>::infinity();
  std::vector<RatingBook::Entry> local;
  for (const RatingBook::Entry& e : book.ratings(map))
    if (e.signed_ > cut) local.push_back(e);
  MapFigures base;
  if (summary) {
    if (auto found = summary->zaza.find(map); found != summary->zaza.end()) base = MapFigures(found->second);
  }
  MapFigures total = base + tally(local, weight);
  if (total.all.count < 1) return std::nullopt;
  return total;
}

}  // namespace tavik
