#pragma once
// A small JSON value for writing only: object keys keep the order they were
// given, and a value is written as one line in a fixed, readable layout.
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "TavikFoundation/Geometry/Point.h"

namespace tavik {

struct JSONLike {
  using List = std::vector<JSONLike>;
  using Object = std::vector<std::pair<std::string, JSONLike>>;
  std::variant<std::string, double, bool, List, Object> value;

  JSONLike() : value(Object{}) {}
  JSONLike(std::string s) : value(std::move(s)) {}
  JSONLike(const char* s) : value(std::string(s)) {}
  JSONLike(double n) : value(n) {}
  JSONLike(int n) : value(static_cast<double>(n)) {}
  JSONLike(bool b) : value(b) {}
  JSONLike(List a) : value(std::move(a)) {}
  JSONLike(Object o) : value(std::move(o)) {}
  JSONLike(std::initializer_list<std::pair<std::string, JSONLike>> pairs) : value(Object(pairs)) {}

  // The value as one line of JSON text; keys are written as given.
  std::string text() const;
  void write(std::string& out) const;

  // A plane point as [x, y], each rounded to 0.1 m.
  static JSONLike pt(Point2 p);
};

}  // namespace tavik
