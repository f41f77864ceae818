#include "TavikFoundation/JSON/JSONValue.h"

#include <array>
#include <cmath>
#include <functional>

#include "TavikFoundation/JSON/MapDecodeError.h"
#include "TavikFoundation/Text/Unicode.h"

namespace tavik {

JSONParseError::JSONParseError(std::int64_t line, std::int64_t column, std::string message)
    : std::runtime_error("line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message),
      line(line),
      column(column),
      message(std::move(message)) {}

JSONValue JSONValue::boolean(bool b) {
  JSONValue v;
  v.storage_ = b;
  return v;
}

JSONValue JSONValue::number(double n) {
  if (!std::isfinite(n)) throw NonFiniteNumber();
  JSONValue v;
  v.storage_ = n;
  return v;
}

JSONValue JSONValue::string(std::string s) {
  JSONValue v;
  v.storage_ = std::move(s);
  return v;
}

JSONValue JSONValue::array(JSONArray elements) {
  JSONValue v;
  v.storage_ = std::make_shared<JSONArray>(std::move(elements));
  return v;
}

JSONValue JSONValue::object(JSONObject members) {
  JSONValue v;
  v.storage_ = std::make_shared<JSONObject>(std::move(members));
  return v;
}

JSONValue JSONValue::object(std::initializer_list<std::pair<std::string, JSONValue>> members) {
  return object(JSONObject(members));
}

JSONValue::~JSONValue() {
  if (kind() != Kind::array && kind() != Kind::object) return;
  std::vector<JSONValue> pending;
  takeNestedContainers(pending);
  while (!pending.empty()) {
    JSONValue next = std::move(pending.back());
    pending.pop_back();
    next.takeNestedContainers(pending);
  }
}

// Moves the containers nested in this one out into `pending`, when this is
// the last holder of its container (so nobody else can see the change).
void JSONValue::takeNestedContainers(std::vector<JSONValue>& pending) {
  auto take = [&](JSONValue& child) {
    if (child.kind() == Kind::array || child.kind() == Kind::object) pending.push_back(std::move(child));
  };
  if (auto* a = std::get_if<std::shared_ptr<JSONArray>>(&storage_); a && *a && a->use_count() == 1) {
    for (auto& e : **a) take(e);
  } else if (auto* o = std::get_if<std::shared_ptr<JSONObject>>(&storage_); o && *o && o->use_count() == 1) {
    for (auto& m : (*o)->members_) take(m.value);
  }
}

const JSONArray* JSONValue::asArray() const {
  auto p = std::get_if<std::shared_ptr<JSONArray>>(&storage_);
  return p ? p->get() : nullptr;
}

const JSONObject* JSONValue::asObject() const {
  auto p = std::get_if<std::shared_ptr<JSONObject>>(&storage_);
  return p ? p->get() : nullptr;
}

std::string_view JSONValue::kindName() const {
  switch (kind()) {
    case Kind::boolean: return "true or false";
    case Kind::number: return "a number";
    case Kind::string: return "a string";
    case Kind::array: return "a list [ \u2026 ]";
    case Kind::object: return "an object { \u2026 }";
    case Kind::null: return "null";
  }
  return "null";
}

bool operator==(const JSONValue& a, const JSONValue& b) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case JSONValue::Kind::boolean: return *a.asBool() == *b.asBool();
    case JSONValue::Kind::number: return *a.asNumber() == *b.asNumber();
    case JSONValue::Kind::string: return unicode::canonicallyEqual(*a.asString(), *b.asString());
    case JSONValue::Kind::array: {
      const JSONArray *x = a.asArray(), *y = b.asArray();
      return x == y || *x == *y;
    }
    case JSONValue::Kind::object: {
      const JSONObject *x = a.asObject(), *y = b.asObject();
      return x == y || *x == *y;
    }
    case JSONValue::Kind::null: return true;
  }
  return false;
}

namespace {
std::size_t combine(std::size_t seed, std::size_t h) { return seed ^ (h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2)); }
}  // namespace

std::size_t JSONValue::hash() const {
  std::size_t seed = static_cast<std::size_t>(kind()) * 0x51ed27;
  switch (kind()) {
    case Kind::boolean: return combine(seed, *asBool());
    case Kind::number: {
      double n = *asNumber();
      return combine(seed, std::hash<double>{}(n == 0 ? 0.0 : n));
    }
    case Kind::string: return combine(seed, std::hash<std::string>{}(unicode::nfc(*asString())));
    case Kind::array:
      for (const auto& e : *asArray()) seed = combine(seed, e.hash());
      return seed;
    case Kind::object:
      // Members are kept in normalised key order, so the walk is order-free.
      for (const auto& m : asObject()->members()) {
        seed = combine(seed, std::hash<std::string>{}(unicode::nfc(m.key)));
        seed = combine(seed, m.value.hash());
      }
      return seed;
    case Kind::null: return seed;
  }
  return seed;
}

// Typed value readers.

namespace {
[[noreturn]] void expected(std::string_view what, const JSONValue& v, const std::string& path) {
  throw MapDecodeError(path, "expected " + std::string(what) + ", found " + std::string(v.kindName()));
}
}  // namespace

std::string JSONValue::elementPath(const std::string& listPath, std::size_t index) {
  return listPath + "[" + std::to_string(index) + "]";
}

double JSONValue::number(const JSONValue& v, const std::string& path) {
  if (auto n = v.asNumber()) return *n;
  expected("a number", v, path);
}

std::int64_t JSONValue::integer(const JSONValue& v, const std::string& path) {
  double n = number(v, path);
  if (std::round(n) != n || std::fabs(n) > 9007199254740992.0)
    throw MapDecodeError(path, "expected a whole number, found " + canonicalNumber(n));
  return n == 0 ? 0 : static_cast<std::int64_t>(n);
}

std::string JSONValue::string(const JSONValue& v, const std::string& path) {
  if (auto s = v.asString()) return *s;
  expected("a string", v, path);
}

bool JSONValue::boolean(const JSONValue& v, const std::string& path) {
  if (auto b = v.asBool()) return *b;
  expected("true or false", v, path);
}

const JSONArray& JSONValue::array(const JSONValue& v, const std::string& path) {
  if (auto a = v.asArray()) return *a;
  expected("a list [ \u2026 ]", v, path);
}

namespace {
// The coordinates of a point list; element paths are built only for an error.
template <std::size_t N>
std::array<double, N> coordinates(const JSONValue& v, const std::string& path, const char* shape) {
  const JSONArray& a = JSONValue::array(v, path);
  if (a.size() != N)
    throw MapDecodeError(path, std::string("expected a point ") + shape + ", found a list of " + std::to_string(a.size()));
  std::array<double, N> out{};
  for (std::size_t i = 0; i < N; ++i) {
    const double* n = a[i].asNumber();
    out[i] = n ? *n : JSONValue::number(a[i], JSONValue::elementPath(path, i));
  }
  return out;
}
}  // namespace

Point2 JSONValue::point(const JSONValue& v, const std::string& path) {
  auto c = coordinates<2>(v, path, "[x, y]");
  return {c[0], c[1]};
}

Point3 JSONValue::point3(const JSONValue& v, const std::string& path) {
  auto c = coordinates<3>(v, path, "[x, y, height]");
  return {c[0], c[1], c[2]};
}

namespace {
template <class Point, std::size_t N, Point (*read)(const JSONValue&, const std::string&)>
std::vector<Point> pointList(const JSONValue& v, const std::string& path) {
  const JSONArray& elements = JSONValue::array(v, path);
  std::vector<Point> out;
  out.reserve(elements.size());
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const JSONArray* list = elements[i].asArray();
    std::array<double, N> c{};
    std::size_t k = 0;
    if (list && list->size() == N)
      for (const double* d; k < N && (d = (*list)[k].asNumber()); ++k) c[k] = *d;
    if (k != N) {
      out.push_back(read(elements[i], JSONValue::elementPath(path, i)));
    } else if constexpr (N == 2) {
      out.push_back({c[0], c[1]});
    } else {
      out.push_back({c[0], c[1], c[2]});
    }
  }
  return out;
}
}  // namespace

std::vector<Point2> JSONValue::points(const JSONValue& v, const std::string& path) {
  return pointList<Point2, 2, JSONValue::point>(v, path);
}

std::vector<Point3> JSONValue::points3(const JSONValue& v, const std::string& path) {
  return pointList<Point3, 3, JSONValue::point3>(v, path);
}

JSONValue JSONValue::pt(Point2 p) { return array({number(p.x), number(p.y)}); }

JSONValue JSONValue::pt3(Point3 p) { return array({number(p.x), number(p.y), number(p.height)}); }

JSONValue JSONValue::pts(const std::vector<Point2>& points) {
  JSONArray out;
  out.reserve(points.size());
  for (const auto& p : points) out.push_back(pt(p));
  return array(std::move(out));
}

JSONValue JSONValue::strs(const std::vector<std::string>& texts) {
  JSONArray out;
  out.reserve(texts.size());
  for (const auto& t : texts) out.push_back(string(t));
  return array(std::move(out));
}

}  // namespace tavik
