// Writes "materials.json" line by line in its fixed layout: one line a
// material, in name order, each field only when it says something.
#include <charconv>
#include <cmath>

#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikCore/Models/ModelMaterials.h"
#include "TavikFoundation/Text/NumberText.h"

namespace tavik {
namespace {

using Material = ModelMaterials::Material;
using Projection = ModelMaterials::Projection;

// Rounded half away from zero to `decimals` places in 64-bit, in the canonical
// JSON number form. A value that isn't finite (only an in-memory book can hold
// one) is written as 0 so that the text stays JSON.
std::string rounded(float value, int decimals) {
  double scale = decimals == 3 ? 1000 : 10000;
  double x = std::round(static_cast<double>(value) * scale) / scale;
  return JSONValue::canonicalNumber(std::isfinite(x) ? x : 0);
}

// The shortest decimal that reads back as the same float, so that a tile
// survives a round trip exactly.
std::string exactNumber(float value) {
  if (!std::isfinite(value) || value == 0) return "0";
  std::string text = shortestText(value);
  double x = 0;
  std::from_chars(text.data(), text.data() + text.size(), x);
  return JSONValue::canonicalNumber(x);
}

// Names are kept free of characters JSON escapes by the reader's rules; a
// book made in memory is escaped all the same so that the text stays JSON.
std::string quoted(const std::string& text) {
  return JSONValue::string(text).canonicalText();
}

class Line {
 public:
  void field(std::string_view key, const std::string& value) {
    if (!first_) text_ += ", ";
    first_ = false;
    text_ += '"';
    text_ += key;
    text_ += "\": ";
    text_ += value;
  }
  std::string close() { return first_ ? "{ }" : "{ " + text_ + " }"; }

 private:
  std::string text_;
  bool first_ = true;
};

void projectionFields(Line& line, const Projection& p) {
  line.field("project", quoted(std::string(Projection::rawValue(p.space))));
  if (p.normal) line.field("normal", quoted(*p.normal));
  line.field("tile", p.tile.x == p.tile.y ? exactNumber(p.tile.x)
                                          : "[" + exactNumber(p.tile.x) + ", " + exactNumber(p.tile.y) + "]");
  if (p.grain != Projection::Axis::y) line.field("grain", quoted(std::string(Projection::rawValue(p.grain))));
  if (p.rotate != 0) line.field("rotate", rounded(p.rotate, 3));
  if (p.contrast != 1) line.field("contrast", rounded(p.contrast, 3));
  if (p.own) line.field("own", "true");
  if (p.normal && p.bump != 1) line.field("bump", rounded(p.bump, 3));
}

std::string materialLine(const Material& m) {
  Line line;
  if (m.texture) line.field("texture", quoted(*m.texture));
  if (m.hex) {
    std::string lower = *m.hex;
    for (char& c : lower)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    line.field("color", quoted(lower));
  }
  if (m.roughness) line.field("roughness", rounded(*m.roughness, 3));
  if (m.glow > 0) line.field("glow", rounded(m.glow, 3));
  if (m.doubleSided) line.field("doubleSided", "true");
  if (m.build)
    line.field("build", "{ \"wall\": " + quoted(m.build->wall) + ", \"roof\": " + quoted(m.build->roof) +
                            ", \"seed\": " + rounded(m.build->seed, 4) + " }");
  if (m.project) projectionFields(line, *m.project);
  return line.close();
}

}  // namespace

Bytes ModelMaterials::encoded() const {
  std::string text = "{\n  \"materials\": {\n";
  bool first = true;
  for (const auto& [name, material] : materials) {
    if (!first) text += ",\n";
    first = false;
    text += "    " + quoted(name) + ": " + materialLine(material);
  }
  text += "\n  }\n}\n";
  return toBytes(text);
}

}  // namespace tavik
