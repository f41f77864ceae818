#include "Tavik_Zaza/Maker/RoadNames.h"

#include <cmath>
#include <unordered_map>

#include "TavikCore/Community/MapText.h"
#include "TavikFoundation/Text/TextFold.h"
#include "TavikFoundation/Text/Transliteration.h"
#include "Tavik_Zaza/Maker/LabelText.h"
#include "Tavik_Zaza/Maker/PlaneMath.h"
#include "Tavik_Zaza/Maker/RoadWay.h"
#include "Tavik_Zaza/Maker/SpatialIndex.h"

namespace tavik {

namespace {

bool isLabel(std::string_view text) {
  return !MapText::problem(text, MapText::Kind::label);
}

// Characters a label may not hold become spaces, then spaces are closed up.
std::string tidy(std::string_view text) {
  std::u32string out;
  for (char32_t c : TextFold::scalars(text)) out += labeltext::isLabelScalar(c) || c == U' ' ? c : U' ';
  return labeltext::singleSpaced(TextFold::utf8(out));
}

// As many whole words as fit the label length, in order; longer words are skipped.
std::string fittedWords(const std::string& text) {
  std::string out;
  std::size_t length = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    if (end > i) {
      std::string_view word(text.data() + i, end - i);
      std::size_t wordLength = labeltext::length(word);
      if (length + wordLength + 1 <= labeltext::labelMost) {
        if (!out.empty()) out += ' ', ++length;
        out += word;
        length += wordLength;
      }
    }
    i = end + 1;
  }
  return out;
}

}  // namespace

std::optional<std::string> RoadNames::clean(std::string_view name) {
  std::string text = labeltext::trimmed(name);
  if (text.empty()) return std::nullopt;
  if (isLabel(text)) return text;
  text = tidy(unicode::toLatin(text).value_or(text));
  if (!isLabel(text))
    if (auto plain = unicode::withoutMarks(text)) text = tidy(*plain);
  if (labeltext::length(text) > labeltext::labelMost) text = fittedWords(text);
  if (!isLabel(text)) return std::nullopt;
  return text;
}

namespace {

struct Segment {
  Point2 a, b;
  const std::string* name;
};

constexpr double nameCell = 25;
constexpr std::int64_t mostCells = 3999;

struct SegmentGrid {
  std::vector<Segment> segments;
  std::unordered_map<SpatialIndex::Key, std::vector<std::size_t>, SpatialIndex::KeyHash> cells;

  void add(Point2 a, Point2 b, const std::string* name) {
    auto lo = SpatialIndex::key({std::min(a.x, b.x), std::min(a.y, b.y)}, nameCell);
    auto hi = SpatialIndex::key({std::max(a.x, b.x), std::max(a.y, b.y)}, nameCell);
    if (!lo || !hi) return;
    std::int64_t columns = std::int64_t(hi->col) - lo->col + 1, rows = std::int64_t(hi->row) - lo->row + 1;
    if (columns * rows > mostCells) return;  // one very long segment must not fill the grid
    for (std::int32_t row = lo->row; row <= hi->row; ++row)
      for (std::int32_t col = lo->col; col <= hi->col; ++col) cells[{col, row}].push_back(segments.size());
    segments.push_back({a, b, name});
  }
};

}  // namespace

std::vector<std::optional<std::string>> RoadNames::along(const std::vector<Point2>& path,
                                                         const std::vector<RoadWay>& ways) {
  SegmentGrid grid;
  for (const auto& way : ways) {
    const std::string* label = way.name ? &*way.name : way.ref ? &*way.ref : nullptr;
    if (!label) continue;
    for (std::size_t k = 1; k < way.points.size(); ++k) grid.add(way.points[k - 1], way.points[k], label);
  }
  const std::size_t n = path.size();
  std::vector<std::optional<std::string>> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    auto own = SpatialIndex::key(path[i], nameCell);
    if (!own) continue;
    Point2 d = path[std::min(n - 1, i + 2)] - path[i >= 2 ? i - 2 : 0];
    const Segment* taken = nullptr;
    double takenDistance = 0;
    for (std::int64_t dr = -1; dr <= 1; ++dr)
      for (std::int64_t dc = -1; dc <= 1; ++dc) {
        std::int64_t row = own->row + dr, col = own->col + dc;
        if (row < INT32_MIN || row > INT32_MAX || col < INT32_MIN || col > INT32_MAX) continue;
        auto cell = grid.cells.find({static_cast<std::int32_t>(col), static_cast<std::int32_t>(row)});
        if (cell == grid.cells.end()) continue;
        for (auto s : cell->second) {
          const Segment& seg = grid.segments[s];
          double dist = plane::distance(path[i], plane::nearestOnSegment(path[i], seg.a, seg.b));
          if (dist > 18) continue;
          Point2 ab = seg.b - seg.a;
          double ld = plane::norm(d), lab = plane::norm(ab);
          if (ld > 1e-6 && lab > 1e-6 && std::abs(plane::dot(d, ab) / (ld * lab)) < 0.6) continue;
          if (!taken || dist < takenDistance) taken = &seg, takenDistance = dist;
        }
      }
    if (taken) out[i] = *taken->name;
  }
  return out;
}

std::vector<RoadNames::Street> RoadNames::streets(const std::vector<std::optional<std::string>>& names,
                                                  double step, double cover) {
  if (names.empty()) return {};
  std::size_t named = 0;
  for (const auto& n : names) named += n ? 1 : 0;
  if (double(named) / double(names.size()) < cover) return {};

  struct Run {
    std::size_t start, count;
    std::optional<std::string> name;
  };
  std::vector<Run> runs;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!runs.empty() && runs.back().name == names[i])
      ++runs.back().count;
    else
      runs.push_back({i, 1, names[i]});
  }
  // Without a positive step the 120 m rule has no meaning: every run counts.
  double ratio = step > 0 && std::isfinite(step) ? std::round(120 / step) : 1;
  const std::size_t minRun = ratio >= 1 ? static_cast<std::size_t>(std::min(ratio, 1e15)) : 1;
  while (runs.size() > 1) {
    std::size_t k = 0;
    while (k < runs.size() && runs[k].name && runs[k].count >= minRun) ++k;
    if (k == runs.size()) break;
    if (k > 0)
      runs[k - 1].count += runs[k].count;
    else
      runs[1].start = runs[0].start, runs[1].count += runs[0].count;
    runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(k));
    for (std::size_t j = 1; j < runs.size();) {
      if (runs[j].name == runs[j - 1].name) {
        runs[j - 1].count += runs[j].count;
        runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(j));
      } else
        ++j;
    }
  }
  std::vector<Street> out;
  for (const auto& run : runs)
    if (run.name) out.push_back({double(run.start) / double(names.size()), *run.name});
  if (!out.empty()) out.front().start = 0;
  return out;
}

}  // namespace tavik
