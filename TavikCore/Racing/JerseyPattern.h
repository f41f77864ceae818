#pragma once
// The id of the jersey a rider wears: always a valid id, so a pattern can
// only be made through the id rule.
#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

class JerseyPattern {
 public:
  // None when the text is not a valid jersey id.
  static std::optional<JerseyPattern> make(std::string_view text);
  // Non-empty, at most 40 bytes, lower-case ASCII words of letters and digits
  // joined by single hyphens.
  static bool isID(std::string_view text);

  const std::string& rawValue() const { return rawValue_; }
  const std::string& id() const { return rawValue_; }

  // The built-in patterns (functions, so they are ready whenever another
  // constant is built from them).
  static const JerseyPattern& solid();
  static const JerseyPattern& stripes();
  static const JerseyPattern& chevrons();
  static const JerseyPattern& checker();
  static const JerseyPattern& flames();
  static const JerseyPattern& lightning();
  static const JerseyPattern& neon();
  static const JerseyPattern& polka();
  static const JerseyPattern& green();
  static const JerseyPattern& rainbow();
  static const std::vector<JerseyPattern>& classic();
  static const std::vector<JerseyPattern>& known090();

  JSONValue toJSON() const { return JSONValue::string(rawValue_); }
  // Fails with “<first 48 characters>” isn't a jersey's id.
  static JerseyPattern fromJSON(const JSONValue& json, const std::string& path = "");

  friend bool operator==(const JerseyPattern&, const JerseyPattern&) = default;
  friend auto operator<=>(const JerseyPattern&, const JerseyPattern&) = default;

 private:
  explicit JerseyPattern(std::string id) : rawValue_(std::move(id)) {}
  std::string rawValue_;
};

}  // namespace tavik
