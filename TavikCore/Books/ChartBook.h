#pragma once
// The chart book ("chart.json"): how the map's chart looks — its title and
// subtitle, a picture kept beside the book and/or a chart painted from the
// road network, the tones of the chart and its card, label colours, hidden
// labels, the village kinds shown as squares and the marks of landmark kinds.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "TavikCore/Books/BookKit.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct ChartBook {
  struct Tone {
    double brightness = 1;  // 0.25 to 2
    double saturation = 1;  // 0 to 3
    bool shade = false;
    friend bool operator==(const Tone&, const Tone&) = default;
  };

  // How the landmarks of one kind are marked on the chart.
  struct Landmark {
    std::optional<std::string> name;  // label beside the mark
    std::uint32_t color = 0xFFFFFF;
    std::vector<std::string> badge;  // 0 to 4 symbol names; the first the system has is drawn
    std::string mark = "dot";
    std::optional<std::string> rope;             // a path's name
    std::map<std::string, std::string> turning;  // turning part to its mark
    friend bool operator==(const Landmark&, const Landmark&) = default;
  };

  struct Sides {
    std::int64_t low;
    std::int64_t high;
    bool contains(std::int64_t side) const { return side >= low && side <= high; }
  };

  using Checked = BookCheck<ChartBook>;
  // The map's files by their path inside the map folder.
  using Files = std::map<std::string, ByteView, std::less<>>;
  using Kinds = std::set<std::string, std::less<>>;

  static constexpr std::string_view entry = "chart.json";
  static constexpr std::array<std::string_view, 2> pictures = {"chart.png", "chart.jpg"};
  static constexpr std::int64_t maxBytes = 262'144;
  static constexpr Sides pictureSides{256, 4096};
  // In ascending text order, as the mark message lists them.
  static constexpr std::array<std::string_view, 14> marks = {
      "arch", "castle",      "chapel", "dishes", "domes",   "dot",       "lighthouse",
      "none", "observatory", "quay",   "tower",  "turbine", "waterfall", "windmill"};
  static const BookFile file;

  std::string title;
  std::optional<std::string> subtitle;  // "{route}" stands for the route shown; kept as written
  std::optional<std::string> picture;   // one of `pictures`
  bool painted = false;
  Tone tone;
  Tone card;
  std::optional<std::uint32_t> regions;  // 0xRRGGBB
  std::optional<std::uint32_t> villages;
  std::vector<std::string> hide;
  std::optional<std::vector<std::string>> squares;  // village kinds, in file order
  std::map<std::string, Landmark> landmarks;        // by landmark kind

  ChartBook() = default;
  explicit ChartBook(std::string title) : title(std::move(title)) {}
  friend bool operator==(const ChartBook&, const ChartBook&) = default;

  // Throws MapDecodeError at the first problem.
  static ChartBook read(ByteView data);
  // The subtitle with every "{route}" replaced by the route's name in upper
  // case; nothing without a subtitle.
  std::optional<std::string> subtitleFor(std::string_view route) const;
  // 1 to 64 bytes of a–z, 0–9 and ".", not starting with ".".
  static bool isSymbol(std::string_view text);
  static bool isMark(std::string_view text);

  // What is wrong with a chart picture named `name`: not a PNG (or a
  // sequential JPEG), or not square with sides within `pictureSides`.
  static std::optional<std::string> pictureProblem(ByteView data, std::string_view name);
  // Never throws: a book that does not read is one error; otherwise the
  // picture's errors, then warnings about unused pictures, a painter without
  // a road network, landmark kinds and squares the map doesn't define.
  // `landmarkKinds` / `villageKinds` are nothing when the map lacks the book.
  static Checked check(ByteView data, const Files& files, bool network,
                       const std::optional<Kinds>& landmarkKinds, const std::optional<Kinds>& villageKinds);
};

}  // namespace tavik
