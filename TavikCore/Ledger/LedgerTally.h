#pragma once
// One ledger day tallied into what a tally server publishes: a tally per
// ridden course version, per map and per rider with race results, the ids
// of the records counted and two Merkle roots, one over the records and one
// over the tallies. Every order in it is fixed, so the same records give
// byte-identical tallies and roots on every node.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TavikCore/Community/RatingBook.h"
#include "TavikCore/Community/RatingWitness.h"
#include "TavikCore/Ledger/LedgerRecord.h"
#include "TavikCore/Ledger/RiddenMsg.h"
#include "TavikCore/Ledger/TallyMsg.h"
#include "TavikCore/Racing/RideMode.h"
#include "TavikWire/Messages/ResultMsg.h"

namespace tavik {

struct LedgerTally {
  // The riders as a tally sees them: bots, and each key's weight at `now`.
  struct People {
    RatingWitness witness;
    double now = 0;
    bool isBot(ByteView key) const;
    double weight(ByteView key) const;
  };

  // The ridden messages of one tally, summed per course version and per map.
  class Courses {
   public:
    struct Course {
      std::string map, course, version;
      double riders = 0;
      std::int64_t keys = 0, rides = 0, laps = 0, metres = 0;
      double riders30 = 0;
      std::map<std::int64_t, double> days;
    };
    struct Map {
      std::string map;
      std::set<std::string> courses;
      std::set<Bytes> writers, recent;
      double riders = 0, riders30 = 0;
      std::int64_t rides = 0, laps = 0, metres = 0;
    };

    Courses(std::int64_t day, People people) : day_(day), people_(std::move(people)) {}
    void add(const RiddenMsg& message, ByteView writer);
    std::vector<CourseTally> courseTallies(std::int64_t issued) const;
    const std::map<std::string, Map>& zaza() const { return zaza_; }

   private:
    std::int64_t day_;
    People people_;
    std::map<std::string, Course> courses_;  // by the NFC course key
    std::map<std::string, Map> zaza_;        // by the NFC map id
  };

  struct Result {
    std::int64_t day = 0;
    std::int64_t issued = 0;
    std::vector<TallyMsg> tallies;  // by subject text
    std::vector<Bytes> counted;     // record ids by slot
    Bytes root;
    Bytes totals;

    DayTally dayTally(const std::optional<Bytes>& prev) const;
    AttestTally attest(const DayTally& other, ByteView id, ByteView signer) const;
    friend bool operator==(const Result&, const Result&) = default;
  };

  using RatingsByMap = std::map<std::string, std::vector<RatingBook::Entry>>;
  using Authors = std::map<std::string, std::string>;  // map id to the author's key in hex
  using ResultPair = std::pair<LedgerRecord, ResultMsg>;

  static Result tally(const std::vector<Bytes>& records, const RatingWitness& witness, std::int64_t day,
                      std::optional<double> through, const Authors& authors, bool checkSignatures,
                      int ratingWorkBits);
  static std::vector<MapTally> mapTallies(const Courses& courses, const RatingsByMap& ratings,
                                          const Authors& authors, const People& people, double now,
                                          int workBits, std::int64_t issued);
  static std::vector<RiderTally> riderTallies(const std::vector<ResultPair>& results, const People& people,
                                              std::int64_t issued);
  static std::optional<RideMode> raceMode(const std::vector<std::string>& modes);
  static bool consistent(const std::vector<ResultMsg>& results, std::size_t index, bool points);

  // x to two decimals, halves away from zero; 0 for a value that isn't finite.
  static double twoDecimals(double x);
  // The first 16 lower-case hex digits of a writer key.
  static std::string riderKey(ByteView writer);
};

}  // namespace tavik
