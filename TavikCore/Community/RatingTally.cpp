#include "TavikCore/Community/RatingTally.h"

#include <algorithm>
#include <cmath>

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

}  // namespace tavik
