#pragma once
// The one in-memory form of a JSON document, with the strict parser, the
// canonical (RFC 8785) writer and the pretty writer.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/Geometry/Point.h"

namespace tavik {

class JSONValue;
class JSONObject;
class MapDecodeError;

// A parse failure: where it happened (line and column from 1, columns in
// characters) and what is wrong.
class JSONParseError : public std::runtime_error {
 public:
  JSONParseError(std::int64_t line, std::int64_t column, std::string message);
  std::int64_t line;
  std::int64_t column;
  std::string message;
  // "line <line>, column <column>: <message>"
  std::string description() const { return what(); }
};

using JSONArray = std::vector<JSONValue>;

class JSONValue {
 public:
  enum class Kind { boolean, number, string, array, object, null };

  // Most containers open at once, most values, most bytes in one string.
  struct ParseLimits {
    std::int64_t depth = 48;
    std::int64_t values = 8'000'000;
    std::int64_t stringBytes = 65'536;
  };

  // Thrown when a value would hold a NaN or an infinity, which JSON can't.
  struct NonFiniteNumber : std::invalid_argument {
    NonFiniteNumber() : std::invalid_argument("a JSON number must be finite") {}
  };

  JSONValue() = default;  // null
  JSONValue(const JSONValue&) = default;
  JSONValue& operator=(const JSONValue&) = default;
  // A moved-from value is null.
  JSONValue(JSONValue&& other) noexcept : storage_(std::move(other.storage_)) {
    other.storage_ = std::monostate{};
  }
  JSONValue& operator=(JSONValue&& other) noexcept {
    if (this != &other) {
      storage_ = std::move(other.storage_);
      other.storage_ = std::monostate{};
    }
    return *this;
  }
  // Releases nested containers without recursion, however deep they go.
  ~JSONValue();
  static JSONValue null() { return JSONValue(); }
  static JSONValue boolean(bool b);
  static JSONValue number(double n);  // throws NonFiniteNumber
  // Whole numbers kept exact beyond 2^53 (race keys, nonces); they read and
  // compare as numbers, and are written in plain digits.
  static JSONValue signedInteger(std::int64_t n);
  static JSONValue unsignedInteger(std::uint64_t n);
  static JSONValue string(std::string s);
  static JSONValue array(JSONArray elements);
  static JSONValue object(JSONObject members);
  static JSONValue object(std::initializer_list<std::pair<std::string, JSONValue>> members);

  Kind kind() const {
    return storage_.index() == exactIndex ? Kind::number : static_cast<Kind>(storage_.index());
  }
  bool isNull() const { return kind() == Kind::null; }
  // "true or false", "a number", "a string", "a list [ … ]", "an object { … }", "null"
  std::string_view kindName() const;

  // Direct access; each returns nothing (nullptr) for another kind.
  const bool* asBool() const { return std::get_if<bool>(&storage_); }
  const double* asNumber() const {
    if (auto exact = std::get_if<Exact>(&storage_)) return &exact->value;
    return std::get_if<double>(&storage_);
  }
  // The number as a whole number of that type, exactly; none for a number
  // with a fraction, out of range, or another kind. Whole-number literals
  // that fit 64 bits are parsed exactly.
  std::optional<std::uint64_t> asUnsigned64() const;
  std::optional<std::int64_t> asSigned64() const;
  // Whether the number is a whole number held exactly (parsed or made so).
  bool isExactInteger() const { return storage_.index() == exactIndex; }
  const std::string* asString() const { return std::get_if<std::string>(&storage_); }
  const JSONArray* asArray() const;
  const JSONObject* asObject() const;

  friend bool operator==(const JSONValue& a, const JSONValue& b);
  std::size_t hash() const;

  Bytes canonicalData() const;
  // The canonical form with every "/" written as "\\/", as some peers expect.
  Bytes canonicalDataEscapingSlashes() const;
  Bytes prettyData() const;
  std::string canonicalText() const;
  static std::string canonicalNumber(double x);

  // Throws JSONParseError. Without limits, the standard ones (48, 8,000,000, 65,536).
  static JSONValue parse(ByteView bytes, const ParseLimits& limits);
  static JSONValue parse(ByteView bytes);
  static JSONValue parse(std::string_view text, const ParseLimits& limits) {
    return parse(asBytes(text), limits);
  }
  static JSONValue parse(std::string_view text) { return parse(asBytes(text)); }

  // Typed value readers: each fails with a MapDecodeError at `path`.
  static double number(const JSONValue& v, const std::string& path);
  static std::int64_t integer(const JSONValue& v, const std::string& path);  // within ±2^53
  static std::uint64_t unsigned64(const JSONValue& v, const std::string& path);
  static std::int64_t signed64(const JSONValue& v, const std::string& path);
  static std::string string(const JSONValue& v, const std::string& path);
  static bool boolean(const JSONValue& v, const std::string& path);
  static const JSONArray& array(const JSONValue& v, const std::string& path);
  static Point2 point(const JSONValue& v, const std::string& path);
  static Point3 point3(const JSONValue& v, const std::string& path);
  // Lists of points, the bulk of a map: element paths are built only for a bad element.
  static std::vector<Point2> points(const JSONValue& v, const std::string& path);
  static std::vector<Point3> points3(const JSONValue& v, const std::string& path);
  // Reads every element with `reader(element, elementPath)`; the first failure ends the read.
  template <class Reader>
  static auto list(const JSONValue& v, const std::string& path, Reader&& reader)
      -> std::vector<decltype(reader(std::declval<const JSONValue&>(), std::declval<const std::string&>()))>;
  static std::string elementPath(const std::string& listPath, std::size_t index);

  // Constructors for writers.
  static JSONValue num(double n) { return number(n); }
  static JSONValue pt(Point2 p);
  static JSONValue pt3(Point3 p);
  static JSONValue pts(const std::vector<Point2>& points);
  static JSONValue strs(const std::vector<std::string>& texts);

 private:
  // A whole number kept exactly, beside its double.
  struct Exact {
    double value;
    std::uint64_t magnitude;
    bool negative;
  };
  using Storage = std::variant<bool, double, std::string, std::shared_ptr<JSONArray>,
                               std::shared_ptr<JSONObject>, std::monostate, Exact>;
  static constexpr std::size_t exactIndex = 6;
  Storage storage_{std::monostate{}};
  void takeNestedContainers(std::vector<JSONValue>& pending);
  static bool sameLevel(const JSONValue& a, const JSONValue& b,
                        std::vector<std::pair<const JSONValue*, const JSONValue*>>& pending);
};

// An object's members: keys unique under Unicode canonical equivalence, no
// member order of its own. Members are kept sorted by their NFC key bytes so
// lookups are binary searches and equality is a walk.
class JSONObject {
 public:
  struct Member {
    std::string key;
    JSONValue value;
  };

  JSONObject() = default;
  // Later members replace earlier ones with an equivalent key.
  JSONObject(std::vector<Member> members);
  JSONObject(std::initializer_list<std::pair<std::string, JSONValue>> members);

  const JSONValue* find(std::string_view key) const;
  // The member's place in `members()`, or nothing.
  std::optional<std::size_t> indexOf(std::string_view key) const;
  bool contains(std::string_view key) const { return find(key) != nullptr; }
  // Stores the value, replacing any member with an equivalent key.
  void set(std::string key, JSONValue value);

  std::size_t size() const { return members_.size(); }
  bool empty() const { return members_.empty(); }
  // Members in NFC key byte order (code-point order for NFC keys).
  const std::vector<Member>& members() const { return members_; }
  // Members in the canonical writers' order: UTF-16 code units of the keys.
  std::vector<const Member*> sortedMembers() const;
  // Calls `visit(member)` in the canonical writers' order, without a copy
  // when the keys are ASCII (stored order is then UTF-16 order).
  // Whether `members()` is already in the canonical writers' order.
  bool inWriterOrder() const { return allASCII_; }
  template <class Visit>
  void forEachSorted(Visit&& visit) const {
    if (allASCII_) {
      for (const auto& m : members_) visit(m);
    } else {
      for (const auto* m : sortedMembers()) visit(*m);
    }
  }

  friend bool operator==(const JSONObject& a, const JSONObject& b);

 private:
  std::vector<Member> members_;
  std::vector<std::string> normalKeys_;  // NFC of each key; empty when the key is NFC already
  bool allASCII_ = true;

  std::string_view normalKey(std::size_t i) const;
  // The same keys, up to canonical equivalence, in the same places.
  bool sameKeys(const JSONObject& other) const;
  std::size_t lowerBound(std::string_view normal) const;
  void adopt(std::vector<Member> members);
  friend class JSONValue;
};

struct JSONValueHash {
  std::size_t operator()(const JSONValue& v) const { return v.hash(); }
};

template <class Reader>
auto JSONValue::list(const JSONValue& v, const std::string& path, Reader&& reader)
    -> std::vector<decltype(reader(std::declval<const JSONValue&>(), std::declval<const std::string&>()))> {
  const JSONArray& elements = array(v, path);
  std::vector<decltype(reader(std::declval<const JSONValue&>(), std::declval<const std::string&>()))> out;
  out.reserve(elements.size());
  for (std::size_t i = 0; i < elements.size(); ++i) out.push_back(reader(elements[i], elementPath(path, i)));
  return out;
}

}  // namespace tavik
