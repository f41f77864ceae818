#pragma once
// One coach call: the words shown, an optional second line, how it is shown
// and what the voice says when that differs. Known elsewhere as WorkoutCoach::Call.
#include <optional>
#include <string>

#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikCore/Settings/EnumTraits.h"

namespace tavik {

struct CoachCall {
  enum class Style { go, push, info, relax, done };

  std::string text;
  std::optional<std::string> detail;
  Style style = Style::info;
  std::optional<std::string> spoken;

  // Which call gives way when two are too close: done 4, go 3, push 2, relax 1, info 0.
  static int rank(Style style);

  static CoachCall go(std::string text, std::optional<std::string> detail = {},
                      std::optional<std::string> say = {}) {
    return {std::move(text), std::move(detail), Style::go, std::move(say)};
  }
  static CoachCall push(std::string text, std::optional<std::string> detail = {},
                        std::optional<std::string> say = {}) {
    return {std::move(text), std::move(detail), Style::push, std::move(say)};
  }
  static CoachCall info(std::string text, std::optional<std::string> detail = {},
                        std::optional<std::string> say = {}) {
    return {std::move(text), std::move(detail), Style::info, std::move(say)};
  }
  static CoachCall relax(std::string text, std::optional<std::string> detail = {},
                         std::optional<std::string> say = {}) {
    return {std::move(text), std::move(detail), Style::relax, std::move(say)};
  }
  static CoachCall done(std::string text, std::optional<std::string> detail = {},
                        std::optional<std::string> say = {}) {
    return {std::move(text), std::move(detail), Style::done, std::move(say)};
  }

  JSONValue toJSON() const;
  static CoachCall fromJSON(const JSONValue& json, const std::string& path = "");

  friend bool operator==(const CoachCall&, const CoachCall&) = default;
};

template <>
struct EnumTraits<CoachCall::Style> {
  using S = CoachCall::Style;
  static constexpr std::string_view what = "call style";
  static constexpr std::array<EnumCase<S>, 5> cases{
      {{S::go, "go"}, {S::push, "push"}, {S::info, "info"}, {S::relax, "relax"}, {S::done, "done"}}};
};

}  // namespace tavik
