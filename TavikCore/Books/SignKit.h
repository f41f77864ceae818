#pragma once
// The sign kit of a map ("signs.json"): named sign styles (a plate texture
// with a line of text, carried on a post), the look of the posts, and the
// look and area labels of street name plates.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "TavikCore/Books/BookKit.h"
#include "TavikCore/Models/Vec3f.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct SignKit {
  // Where and how the text is written on a sign's picture; lengths in pixels.
  struct Text {
    double x = 0;      // left edge of the text box
    double y = 0;      // vertical centre of the line
    double width = 0;  // width of the text box
    double fit = 0;    // widest the text may be before its size is stepped down
    double font = 0;   // starting font size
    double least = 0;  // size at which stepping down stops
    double step = 4;   // taken off the size at each step
    Vec3f color;       // linear light
    std::string hex;   // "color" as written; the picture is drawn with it
    std::string align = "center";
    bool upper = false;
    double nudge = 0;
    double pad = 0;
    friend bool operator==(const Text&, const Text&) = default;
  };

  struct Style {
    std::string plate;                           // "name.png" in textures/
    std::pair<std::int64_t, std::int64_t> size;  // picture width and height, 16 to 1,024
    Text text;
    double post = 3;                  // metres
    double above = 0.5;               // the board's centre above the post's top, metres
    std::pair<double, double> board;  // width and height, metres
    friend bool operator==(const Style&, const Style&) = default;
  };

  struct Street {
    Vec3f plate;
    Vec3f edge;
    Vec3f ink;
    Vec3f area;
    std::string corners = "round";  // "notched", "round" or "square"
    friend bool operator==(const Street&, const Street&) = default;
  };

  using Checked = BookCheck<SignKit>;
  // Texture file name ("wood.png") to its width in pixels.
  using Textures = std::map<std::string, std::int64_t, std::less<>>;

  std::map<std::string, Style> styles;
  Vec3f postColor{0.5f, 0.5f, 0.5f};
  double postWidth = 0.12;
  std::pair<double, double> foot{0.5, 0.16};  // the block at a post's foot, width and height
  std::optional<Street> street;
  // Street name to its area label, both as written.
  std::map<std::string, std::string> areas;

  friend bool operator==(const SignKit&, const SignKit&) = default;

  static const BookFile file;

  // Throws MapDecodeError at the first problem.
  static SignKit read(ByteView data);
  // Never throws: a kit that does not read is one issue; otherwise, in style
  // name order, each plate missing from `textures` or narrower than its picture.
  static Checked check(ByteView data, const Textures& textures);
};

}  // namespace tavik
