#include "TavikCore/Racing/Levels.h"

#include <cmath>

#include "TavikCore/Settings/Localizer.h"
#include "TavikFoundation/JSON/JSONFields.h"

namespace tavik {

std::int64_t Levels::xpNeeded(std::int64_t level) {
  if (level < 2) return 0;
  return static_cast<std::int64_t>(250 * std::pow(static_cast<double>(level - 1), 1.5));
}

std::int64_t Levels::level(std::int64_t xp) {
  for (std::int64_t i = 2;; ++i) {
    if (xp < xpNeeded(i)) return i - 1;
    if (i - 1 == maxLevel) return maxLevel;
  }
}

double Levels::fraction(std::int64_t xp) {
  const std::int64_t l = level(xp);
  const std::int64_t a = xpNeeded(l);
  const std::int64_t b = xpNeeded(l + 1);
  if (a >= b) return 1;
  return static_cast<double>(xp - a) / static_cast<double>(b - a);
}

std::string Levels::title(std::int64_t level) {
  if (level <= 1) return tr("Rookie", "Rank title for level 1. Short.");
  if (level == 2) return tr("Pedaller", "Rank title for level 2. Short.");
  if (level == 3) return tr("Domestique", "Rank title for level 3. Short.");
  if (level == 4) return tr("Rouleur", "Rank title for level 4. Short.");
  if (level <= 6) return tr("Puncheur", "Rank title for levels 5 to 6. Short.");
  if (level <= 8) return tr("Baroudeur", "Rank title for levels 7 to 8. Short.");
  if (level <= 10) return tr("Climber", "Rank title for levels 9 to 10. Short.");
  if (level <= 13) return tr("Captain", "Rank title for levels 11 to 13. Short.");
  if (level <= 17) return tr("Champion", "Rank title for levels 14 to 17. Short.");
  if (level <= 24) return tr("Legend", "Rank title for levels 18 to 24. Short.");
  return tr("Immortal", "Rank title for level 25 and up. Short.");
}

std::int64_t RideRewards::xp() const {
  std::int64_t sum = 0;
  for (const auto& line : lines) sum += line.xp;
  return sum;
}

JSONValue RideRewards::json() const {
  JSONArray lineValues;
  for (const auto& line : lines)
    lineValues.push_back(JSONValue::object(
        {{"title", JSONValue::string(line.title)}, {"xp", JSONValue::number(static_cast<double>(line.xp))}}));
  return JSONValue::object({{"lines", JSONValue::array(std::move(lineValues))},
                            {"levelBefore", JSONValue::number(static_cast<double>(levelBefore))},
                            {"levelAfter", JSONValue::number(static_cast<double>(levelAfter))},
                            {"badges", JSONValue::strs(badges)},
                            {"unlocked", JSONValue::strs(unlocked)},
                            {"challengeDone", JSONValue::boolean(challengeDone)},
                            {"courseRecord", JSONValue::boolean(courseRecord)}});
}

RideRewards RideRewards::read(const JSONValue& json, const std::string& path) {
  JSONFields fields(json, path);
  RideRewards r;
  r.lines = fields.list("lines", [](const JSONValue& v, const std::string& at) {
    JSONFields line(v, at);
    return RewardLine{line.string("title"), line.integer("xp")};
  });
  r.levelBefore = fields.integer("levelBefore");
  r.levelAfter = fields.integer("levelAfter");
  r.badges = fields.strings("badges");
  r.unlocked = fields.strings("unlocked");
  r.challengeDone = JSONValue::boolean(fields.need("challengeDone"), fields.at("challengeDone"));
  r.courseRecord = JSONValue::boolean(fields.need("courseRecord"), fields.at("courseRecord"));
  return r;
}

}  // namespace tavik
