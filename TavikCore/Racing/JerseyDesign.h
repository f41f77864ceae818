#pragma once
// One jersey of the catalogue and what gives it to a rider.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "TavikCore/Racing/JerseyPattern.h"
#include "TavikCore/Settings/EnumTraits.h"

namespace tavik {

enum class JerseyFeat { rides100, everest, firstWin, seriesWin };
enum class JerseyWorn { worlds, kom, sprint };

template <>
struct EnumTraits<JerseyFeat> {
  static constexpr std::string_view what = "jersey feat";
  static constexpr std::array<EnumCase<JerseyFeat>, 4> cases{{{JerseyFeat::rides100, "rides-100"},
                                                              {JerseyFeat::everest, "everest"},
                                                              {JerseyFeat::firstWin, "first-win"},
                                                              {JerseyFeat::seriesWin, "series-win"}}};
};

template <>
struct EnumTraits<JerseyWorn> {
  static constexpr std::string_view what = "worn jersey";
  static constexpr std::array<EnumCase<JerseyWorn>, 3> cases{
      {{JerseyWorn::worlds, "worlds"}, {JerseyWorn::kom, "kom"}, {JerseyWorn::sprint, "sprint"}}};
};

// A level to reach, a feat to achieve, or a title to hold.
struct JerseyUnlock {
  struct Level {
    std::int64_t n = 1;
    friend bool operator==(const Level&, const Level&) = default;
  };
  std::variant<Level, JerseyFeat, JerseyWorn> value;

  static JerseyUnlock level(std::int64_t n) { return {Level{n}}; }
  static JerseyUnlock feat(JerseyFeat f) { return {f}; }
  static JerseyUnlock worn(JerseyWorn w) { return {w}; }

  std::optional<std::int64_t> levelNumber() const {
    if (const auto* l = std::get_if<Level>(&value)) return l->n;
    return std::nullopt;
  }

  friend bool operator==(const JerseyUnlock&, const JerseyUnlock&) = default;
};

struct JerseyDesign {
  JerseyPattern id;
  std::string name;
  std::optional<std::string> art;
  std::optional<std::string> tint;
  JerseyUnlock unlock;

  // Drawn in the kit's colours alone.
  bool isPlain() const { return !art && !tint; }
  // A worn title's jersey is put on its holder, never chosen.
  bool isChoosable() const { return !std::holds_alternative<JerseyWorn>(unlock.value); }

  friend bool operator==(const JerseyDesign&, const JerseyDesign&) = default;
};

}  // namespace tavik
