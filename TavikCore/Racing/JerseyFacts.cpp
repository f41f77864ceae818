#include "TavikCore/Racing/JerseyFacts.h"

#include "TavikCore/Settings/Localizer.h"

namespace tavik {

bool JerseyUnlocks::met(JerseyFeat feat, const JerseyFacts& facts) {
  switch (feat) {
    case JerseyFeat::rides100:
      return facts.rides >= 100;
    case JerseyFeat::everest:
      return facts.climbed >= everestMetres;
    case JerseyFeat::firstWin:
      return facts.raceWins >= 1;
    case JerseyFeat::seriesWin:
      return facts.seriesWins >= 1;
  }
  return false;
}

bool JerseyUnlocks::reached(const JerseyUnlock& unlock, const JerseyFacts& facts) {
  if (const auto* level = std::get_if<JerseyUnlock::Level>(&unlock.value)) return facts.level >= level->n;
  if (const auto* feat = std::get_if<JerseyFeat>(&unlock.value)) return met(*feat, facts);
  return false;
}

std::string JerseyUnlocks::label(const JerseyUnlock& unlock) {
  if (const auto* level = std::get_if<JerseyUnlock::Level>(&unlock.value))
    return tr("Level %lld", "Short label: the level that unlocks a jersey.", level->n);
  if (const auto* feat = std::get_if<JerseyFeat>(&unlock.value)) return title(*feat);
  return title(std::get<JerseyWorn>(unlock.value));
}

std::string JerseyUnlocks::blurb(const JerseyUnlock& unlock) {
  if (const auto* level = std::get_if<JerseyUnlock::Level>(&unlock.value))
    return tr("Reach level %lld", "How to earn a jersey: reach a level.", level->n);
  if (const auto* feat = std::get_if<JerseyFeat>(&unlock.value)) return tavik::blurb(*feat);
  return tavik::blurb(std::get<JerseyWorn>(unlock.value));
}

std::string title(JerseyFeat feat) {
  switch (feat) {
    case JerseyFeat::rides100:
      return tr("100 rides", "Short label of a jersey feat.");
    case JerseyFeat::everest:
      return tr("Everest", "Short label of a jersey feat: Everest's height climbed.");
    case JerseyFeat::firstWin:
      return tr("First win", "Short label of a jersey feat.");
    case JerseyFeat::seriesWin:
      return tr("Series win", "Short label of a jersey feat.");
  }
  return {};
}

std::string blurb(JerseyFeat feat) {
  switch (feat) {
    case JerseyFeat::rides100:
      return tr("Finish 100 rides", "How to earn a jersey.");
    case JerseyFeat::everest:
      return tr("Climb 8,848 m in all", "How to earn a jersey: total climb over all rides.");
    case JerseyFeat::firstWin:
      return tr("Win a race", "How to earn a jersey.");
    case JerseyFeat::seriesWin:
      return tr("Win a weekly series", "How to earn a jersey.");
  }
  return {};
}

std::string title(JerseyWorn worn) {
  switch (worn) {
    case JerseyWorn::worlds:
      return tr("World champion", "Short label of a title's jersey.");
    case JerseyWorn::kom:
      return tr("King of the mountains", "Short label of a title's jersey.");
    case JerseyWorn::sprint:
      return tr("Sprint leader", "Short label of a title's jersey.");
  }
  return {};
}

std::string blurb(JerseyWorn worn) {
  switch (worn) {
    case JerseyWorn::worlds:
      return tr("Win your category's Worlds; wear it until the next",
                "How to earn a jersey. Worlds is the monthly World Championships.");
    case JerseyWorn::kom:
      return tr("Lead the climbs in a race", "How to earn a jersey.");
    case JerseyWorn::sprint:
      return tr("Lead the sprints in a race", "How to earn a jersey.");
  }
  return {};
}

}  // namespace tavik
