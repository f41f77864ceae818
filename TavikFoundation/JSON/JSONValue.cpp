#include "TavikFoundation/JSON/JSONValue.h"

#include <array>
#include <cmath>
#include <functional>
#include <limits>

#include "TavikFoundation/JSON/MapDecodeError.h"
#include "TavikFoundation/Text/Unicode.h"

namespace tavik {

JSONParseError::JSONParseError(std::int64_t line, std::int64_t column, std::string message)
    : std::runtime_error("line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                         message),
      line(line),
      column(column),
      message(std::move(message)) {}

JSONValue JSONValue::boolean(bool b) {
  JSONValue v;
  v.storage_ = b;
  return v;
}

JSONValue JSONValue::signedInteger(std::int64_t n) {
  JSONValue v;
  const bool negative = n < 0;
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  v.storage_ = Exact{static_cast<double>(n), magnitude, negative};
  return v;
}

JSONValue JSONValue::unsignedInteger(std::uint64_t n) {
  JSONValue v;
  v.storage_ = Exact{static_cast<double>(n), n, false};
  return v;
}

std::optional<std::uint64_t> JSONValue::asUnsigned64() const {
  if (auto exact = std::get_if<Exact>(&storage_)) {
    if (exact->negative && exact->magnitude != 0) return std::nullopt;
    return exact->magnitude;
  }
  const double* n = std::get_if<double>(&storage_);
  // 2^64 is the first double past the range.
  if (!n || std::round(*n) != *n || *n < 0 || *n >= 18446744073709551616.0) return std::nullopt;
  return static_cast<std::uint64_t>(*n);
}

std::optional<std::int64_t> JSONValue::asSigned64() const {
  if (auto exact = std::get_if<Exact>(&storage_)) {
    constexpr std::uint64_t top = std::uint64_t{1} << 63;
    if (exact->negative) {
      if (exact->magnitude > top) return std::nullopt;
      return exact->magnitude == top ? std::numeric_limits<std::int64_t>::min()
                                     : -static_cast<std::int64_t>(exact->magnitude);
    }
    if (exact->magnitude >= top) return std::nullopt;
    return static_cast<std::int64_t>(exact->magnitude);
  }
  const double* n = std::get_if<double>(&storage_);
  if (!n || std::round(*n) != *n || *n < -9223372036854775808.0 || *n >= 9223372036854775808.0)
    return std::nullopt;
  return static_cast<std::int64_t>(*n);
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
  // Shallow values, nearly all, are released by the ordinary recursive walk;
  // past a fixed depth the nested containers are taken out and released in
  // a loop instead.
  constexpr int recursiveLevels = 64;
  thread_local int level = 0;
  if (level < recursiveLevels) {
    ++level;
    storage_ = std::monostate{};
    --level;
    return;
  }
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
    case Kind::boolean:
      return "true or false";
    case Kind::number:
      return "a number";
    case Kind::string:
      return "a string";
    case Kind::array:
      return "a list [ \u2026 ]";
    case Kind::object:
      return "an object { \u2026 }";
    case Kind::null:
      return "null";
  }
  return "null";
}

// Containers are compared through a list of pairs still to compare, so
// however deep a value goes the machine stack does not grow with it.
bool operator==(const JSONValue& a, const JSONValue& b) {
  std::vector<std::pair<const JSONValue*, const JSONValue*>> pending;
  if (!JSONValue::sameLevel(a, b, pending)) return false;
  while (!pending.empty()) {
    auto [x, y] = pending.back();
    pending.pop_back();
    if (!JSONValue::sameLevel(*x, *y, pending)) return false;
  }
  return true;
}

// Compares the two values themselves, and queues their children in pairs.
bool JSONValue::sameLevel(const JSONValue& a, const JSONValue& b,
                          std::vector<std::pair<const JSONValue*, const JSONValue*>>& pending) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Kind::boolean:
      return *a.asBool() == *b.asBool();
    case Kind::number:
      if (auto x = std::get_if<Exact>(&a.storage_)) {
        if (auto y = std::get_if<Exact>(&b.storage_))
          return x->magnitude == y->magnitude && (x->negative == y->negative || x->magnitude == 0);
      }
      return *a.asNumber() == *b.asNumber();
    case Kind::string:
      return unicode::canonicallyEqual(*a.asString(), *b.asString());
    case Kind::array: {
      const JSONArray *x = a.asArray(), *y = b.asArray();
      if (x == y) return true;
      if (x->size() != y->size()) return false;
      for (std::size_t i = 0; i < x->size(); ++i) pending.emplace_back(&(*x)[i], &(*y)[i]);
      return true;
    }
    case Kind::object: {
      const JSONObject *x = a.asObject(), *y = b.asObject();
      if (x == y) return true;
      if (!x->sameKeys(*y)) return false;
      for (std::size_t i = 0; i < x->size(); ++i)
        pending.emplace_back(&x->members_[i].value, &y->members_[i].value);
      return true;
    }
    case Kind::null:
      return true;
  }
  return false;
}

namespace {
std::size_t combine(std::size_t seed, std::size_t h) {
  return seed ^ (h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

std::size_t startHash(JSONValue::Kind kind) {
  return static_cast<std::size_t>(kind) * 0x51ed27;
}

std::size_t scalarHash(const JSONValue& v) {
  std::size_t seed = startHash(v.kind());
  switch (v.kind()) {
    case JSONValue::Kind::boolean:
      return combine(seed, *v.asBool());
    case JSONValue::Kind::number: {
      double n = *v.asNumber();
      return combine(seed, std::hash<double>{}(n == 0 ? 0.0 : n));
    }
    case JSONValue::Kind::string:
      return combine(seed, std::hash<std::string>{}(unicode::nfc(*v.asString())));
    default:
      return seed;
  }
}
}  // namespace

// A fold over the children in order, kept on an explicit stack: a container's
// hash combines each child's hash in turn (and each member's key before its
// value). Members are kept in normalised key order, so the walk is order-free.
std::size_t JSONValue::hash() const {
  struct Frame {
    const JSONValue* value;
    std::size_t next = 0;
    std::size_t seed;
  };
  auto isContainer = [](const JSONValue& v) { return v.kind() == Kind::array || v.kind() == Kind::object; };
  if (!isContainer(*this)) return scalarHash(*this);
  std::vector<Frame> stack{{this, 0, startHash(kind())}};
  for (;;) {
    Frame& top = stack.back();
    const JSONValue* child = nullptr;
    if (const JSONArray* list = top.value->asArray()) {
      if (top.next < list->size()) child = &(*list)[top.next++];
    } else if (const JSONObject* object = top.value->asObject(); top.next < object->size()) {
      const auto& member = object->members_[top.next++];
      top.seed = combine(top.seed, std::hash<std::string>{}(unicode::nfc(member.key)));
      child = &member.value;
    }
    if (child && isContainer(*child)) {
      stack.push_back({child, 0, startHash(child->kind())});
      continue;
    }
    if (child) {
      top.seed = combine(top.seed, scalarHash(*child));
      continue;
    }
    std::size_t done = top.seed;
    stack.pop_back();
    if (stack.empty()) return done;
    stack.back().seed = combine(stack.back().seed, done);
  }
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
  const auto exact = std::get_if<Exact>(&v.storage_);
  if (std::round(n) != n || std::fabs(n) > 9007199254740992.0 || (exact && exact->magnitude > (1ULL << 53)))
    throw MapDecodeError(path, "expected a whole number, found " + canonicalNumber(n));
  return n == 0 ? 0 : static_cast<std::int64_t>(n);
}

std::uint64_t JSONValue::unsigned64(const JSONValue& v, const std::string& path) {
  double n = number(v, path);
  if (auto exact = v.asUnsigned64()) return *exact;
  throw MapDecodeError(path,
                       "expected a whole number from 0 to 18446744073709551615, found " + canonicalNumber(n));
}

std::int64_t JSONValue::signed64(const JSONValue& v, const std::string& path) {
  double n = number(v, path);
  if (auto exact = v.asSigned64()) return *exact;
  throw MapDecodeError(path, "expected a whole number of 64 bits, found " + canonicalNumber(n));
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
    throw MapDecodeError(
        path, std::string("expected a point ") + shape + ", found a list of " + std::to_string(a.size()));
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

JSONValue JSONValue::pt(Point2 p) {
  return array({number(p.x), number(p.y)});
}

JSONValue JSONValue::pt3(Point3 p) {
  return array({number(p.x), number(p.y), number(p.height)});
}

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
