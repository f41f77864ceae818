#pragma once
// The world-championship titles on this computer: the titles the rider
// wears (or, for trying out the looks, the titles a launch argument names)
// and the witness of the champions this computer has seen, kept in the user
// defaults; and the launch arguments that preview jerseys and kit.
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Race/Worlds.h"
#include "TavikCore/Racing/JerseyDesign.h"
#include "TavikCore/Racing/JerseyFacts.h"
#include "TavikCore/Racing/Kit.h"
#include "TavikCore/Setup/LaunchFlags.h"
#include "TavikFoundation/Defaults/UserDefaults.h"

namespace tavik {

class WorldsBook {
 public:
  static constexpr const char* witnessKey = "tavik.worldsWitness";

  // Reads "-tavik-titles" and the witness (empty when missing or unreadable).
  WorldsBook(const LaunchFlags& flags, UserDefaults& defaults);

  // The override of the rider's won titles; none without the argument.
  const std::optional<std::vector<std::string>>& testTitles() const { return testTitles_; }
  const WorldsWitness& witness() const { return witness_; }

  // The titles the rider wears at that time (seconds since 1970): the test
  // titles, else the won titles the progress store last published.
  WornTitles myWorn(double now) const;
  // Records a champion and stores the witness at once.
  void note(const WorldTitle& title, const std::string& winner);

  // The value split at commas, empty pieces dropped, nothing trimmed.
  static std::vector<std::string> titleCodes(const std::string& value);

 private:
  UserDefaults& defaults_;
  std::optional<std::vector<std::string>> testTitles_;
  WorldsWitness witness_;
};

// Launch arguments that preview jerseys and kit without earning them; a
// value that doesn't read counts as absent.
struct JerseyTesting {
  std::optional<std::int64_t> level;     // "-tavik-level"
  std::vector<JerseyFeat> feats;         // "-tavik-feats", comma-separated
  std::optional<JerseyPattern> pattern;  // "-tavik-kit"
  std::optional<double> angle;           // "-tavik-kit-angle", degrees
  bool tryOn = false;                    // "-tavik-kit-try"

  static JerseyTesting from(const LaunchFlags& flags);
  // The facts with the level and feat overrides; a fact is never lowered.
  JerseyFacts facts(JerseyFacts facts) const;
  // The kit with the pattern override.
  Kit kit(Kit kit) const;
};

}  // namespace tavik
