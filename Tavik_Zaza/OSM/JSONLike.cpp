#include "Tavik_Zaza/OSM/JSONLike.h"

#include <cmath>
#include <cstdio>

#include "Tavik_Zaza/OSM/OBJText.h"

namespace tavik {

namespace {

void writeText(std::string& out, const std::string& s) {
  out += '"';
  for (char c : s) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c == '"') {
      out += "\\\"";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
      out += code;
    } else {
      out += c;
    }
  }
  out += '"';
}

void writeNumber(std::string& out, double n) {
  if (std::isfinite(n) && n == std::round(n) && std::fabs(n) < 1e15) {
    out += std::to_string(static_cast<long long>(n));  // -0 is written 0
    return;
  }
  OBJText::appendNumber(out, n, 4);
}

double tenth(double v) {
  return std::round(v * 10) / 10;
}

}  // namespace

void JSONLike::write(std::string& out) const {
  if (auto s = std::get_if<std::string>(&value)) {
    writeText(out, *s);
  } else if (auto n = std::get_if<double>(&value)) {
    writeNumber(out, *n);
  } else if (auto b = std::get_if<bool>(&value)) {
    out += *b ? "true" : "false";
  } else if (auto a = std::get_if<List>(&value)) {
    out += '[';
    for (std::size_t i = 0; i < a->size(); ++i) {
      if (i) out += ", ";
      (*a)[i].write(out);
    }
    out += ']';
  } else {
    const auto& o = std::get<Object>(value);
    out += "{ ";
    for (std::size_t i = 0; i < o.size(); ++i) {
      if (i) out += ", ";
      out += '"';
      out += o[i].first;
      out += "\": ";
      o[i].second.write(out);
    }
    out += " }";
  }
}

std::string JSONLike::text() const {
  std::string out;
  write(out);
  return out;
}

JSONLike JSONLike::pt(Point2 p) {
  return List{JSONLike(tenth(p.x)), JSONLike(tenth(p.y))};
}

}  // namespace tavik
