#pragma once
// The jerseys the game offers, read from "jerseys.json" beside their
// pictures: which designs a rider may choose and in which order, which a
// record has unlocked, the jerseys worn as titles, and what to draw for a
// pattern another rider names.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "TavikCore/Racing/JerseyDesign.h"
#include "TavikCore/Racing/JerseyFacts.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

class JerseyCatalogue {
 public:
  static constexpr std::string_view format = "tavik-jerseys";
  static constexpr std::int64_t version = 1;
  static constexpr std::size_t maxDesigns = 128;
  static constexpr std::size_t nameLimit = 24;
  static constexpr std::int64_t maxLevel = 99;
  static constexpr std::size_t maxBytes = 262'144;

  // The first fault of a file, in one English sentence naming the place.
  struct Problem : std::runtime_error {
    explicit Problem(const std::string& message) : std::runtime_error(message), message(message) {}
    std::string message;
  };

  std::vector<JerseyDesign> designs;  // file order
  std::optional<std::filesystem::path> folder;

  JerseyCatalogue() = default;
  // Indexes the ids, the first of a repeated id winning; checks nothing.
  JerseyCatalogue(std::vector<JerseyDesign> designs, std::optional<std::filesystem::path> folder);

  // `files`: the names beside the file, or none to skip the pictures' presence check.
  static JerseyCatalogue read(ByteView bytes, const std::optional<std::set<std::string>>& files,
                              std::optional<std::filesystem::path> folder);

  // The catalogue that comes with the program, loaded once on first use.
  static const JerseyCatalogue& shared();
  // Where it is looked for, in order: the installed resources, then the
  // source tree's copy.
  static std::vector<std::filesystem::path> sources();
  // The first place that reads; each faulty file is logged as one
  // "[jerseys] " line; empty when none reads.
  static JerseyCatalogue load(const std::vector<std::filesystem::path>& places, std::ostream& log);

  const JerseyDesign* design(const JerseyPattern& pattern) const;
  bool contains(const JerseyPattern& pattern) const { return design(pattern) != nullptr; }
  bool isEmpty() const { return designs.empty(); }
  // Levels ascending, then feats in their order; file order within one key.
  std::vector<JerseyDesign> choosable() const;
  std::vector<JerseyDesign> worn() const;
  JerseyPattern worn(JerseyWorn title) const;
  JerseyPattern drawn(const JerseyPattern& pattern) const;

  bool isUnlocked(const JerseyDesign& design, const JerseyFacts& facts) const;
  std::vector<JerseyDesign> unlocked(const JerseyFacts& facts) const;
  bool mayWear(const JerseyPattern& pattern, const JerseyFacts& facts) const;
  std::vector<JerseyDesign> newlyUnlocked(const JerseyFacts& before, const JerseyFacts& after) const;

 private:
  std::map<JerseyPattern, std::size_t> byID_;
};

// The shared catalogue's name for a pattern, or its id in words ("Cadence Cola").
std::string jerseyTitle(const JerseyPattern& pattern);
// The level that unlocks the pattern in the shared catalogue; none for feats and titles.
std::optional<std::int64_t> jerseyUnlockLevel(const JerseyPattern& pattern);

}  // namespace tavik
