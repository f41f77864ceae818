#pragma once
// What computer riders say: the situations they speak in, and the canned
// lines of each personality with placeholders for the facts of the moment
// ("{user}", "{gap}", "{grade}", "{len}", "{left}", "{route}", "{seg}",
// "{boost}", "{pr}", "{cad}"). The lines are English only.
#include <string_view>
#include <vector>

#include "TavikCore/Roster/BotProfile.h"
#include "TavikCore/Settings/EnumTraits.h"

namespace tavik {

enum class BanterEvent {
  warmup,
  start,
  passedYou,
  youPassed,
  climbAhead,
  effortStart,
  effortEnd,
  harder,
  easier,
  lowCadence,
  leading,
  trailing,
  idle,
  halfway,
  finalKm,
  attack,
  beatYou,
  lostToYou,
  forkAhead,
  routeChoice,
  turnAround,
  coverAttack,
  cracked,
  segmentTaken,
  segmentLost,
  powerUp,
  leadOut,
  yourPR,
  jerseyYou
};

// The situation as told to the language model that may write a fresh line.
std::string_view situation(BanterEvent event);

struct BanterLines {
  // The lines of a personality for an event; built once per personality on
  // first use and safe from any thread.
  static const std::vector<std::string_view>& lines(Personality personality, BanterEvent event);
};

template <>
struct EnumTraits<BanterEvent> {
  using B = BanterEvent;
  static constexpr std::string_view what = "banter event";
  static constexpr std::array<EnumCase<B>, 29> cases{{{B::warmup, "warmup"},
                                                      {B::start, "start"},
                                                      {B::passedYou, "passedYou"},
                                                      {B::youPassed, "youPassed"},
                                                      {B::climbAhead, "climbAhead"},
                                                      {B::effortStart, "effortStart"},
                                                      {B::effortEnd, "effortEnd"},
                                                      {B::harder, "harder"},
                                                      {B::easier, "easier"},
                                                      {B::lowCadence, "lowCadence"},
                                                      {B::leading, "leading"},
                                                      {B::trailing, "trailing"},
                                                      {B::idle, "idle"},
                                                      {B::halfway, "halfway"},
                                                      {B::finalKm, "finalKm"},
                                                      {B::attack, "attack"},
                                                      {B::beatYou, "beatYou"},
                                                      {B::lostToYou, "lostToYou"},
                                                      {B::forkAhead, "forkAhead"},
                                                      {B::routeChoice, "routeChoice"},
                                                      {B::turnAround, "turnAround"},
                                                      {B::coverAttack, "coverAttack"},
                                                      {B::cracked, "cracked"},
                                                      {B::segmentTaken, "segmentTaken"},
                                                      {B::segmentLost, "segmentLost"},
                                                      {B::powerUp, "powerUp"},
                                                      {B::leadOut, "leadOut"},
                                                      {B::yourPR, "yourPR"},
                                                      {B::jerseyYou, "jerseyYou"}}};
};

}  // namespace tavik
