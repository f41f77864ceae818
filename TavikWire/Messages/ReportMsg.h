#pragma once
// A rider's report of another rider's name.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

struct ReportMsg {
  enum class Reason { offensive, impersonation, advertising };

  std::string target;    // the reported rider's public key in hex
  std::string nameHash;  // the name hash of the name the reporter saw
  Reason reason = Reason::offensive;

  static std::string_view reasonName(Reason reason);
  static std::optional<Reason> reasonNamed(std::string_view text);

  bool isPlausible() const { return target.size() <= 200 && nameHash.size() <= 200; }
  JSONValue json() const;
  static ReportMsg read(const JSONValue& json);

  friend bool operator==(const ReportMsg&, const ReportMsg&) = default;
};

}  // namespace tavik
