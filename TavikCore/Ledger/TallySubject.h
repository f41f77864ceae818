#pragma once
// What one tally is about: a course version, a map, a rider, a ledger day or
// another server's day tally. Its text form is the archive subject of a tally
// record and the "subject" of the message; the parser takes back exactly the
// texts the writer makes from well-formed payloads.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct TallySubject {
  enum class Kind { course, map, rider, day, attest };
  static constexpr std::size_t maxText = 256;  // the ledger's subject limit

  Kind kind = Kind::map;
  std::string map;       // course and map
  std::string course;    // course
  std::string version;   // course
  std::string rider;     // rider
  std::int64_t day = 0;  // day and attest
  std::string signer;    // attest

  static TallySubject ofCourse(std::string map, std::string course, std::string version);
  static TallySubject ofMap(std::string map);
  static TallySubject ofRider(std::string rider);
  static TallySubject ofDay(std::int64_t day);
  static TallySubject ofAttest(std::int64_t day, std::string signer);
  // The first 16 hex digits of the key name the rider, or the signer whose
  // day tally is attested.
  static TallySubject riderOf(ByteView key);
  static TallySubject attest(std::int64_t day, ByteView of);

  // "course:map:course:version", "map:m", "rider:r", "day:2024-01-01" or
  // "attest:2024-01-01:signer"; the payloads are written as they are.
  std::string description() const;
  static std::optional<TallySubject> parse(std::string_view text);

  // Only the payload fields of the kind take part.
  friend bool operator==(const TallySubject& a, const TallySubject& b) { return a.key() == b.key(); }

 private:
  std::string key() const;
  friend struct std::hash<TallySubject>;
};

}  // namespace tavik

template <>
struct std::hash<tavik::TallySubject> {
  std::size_t operator()(const tavik::TallySubject& s) const noexcept {
    return std::hash<std::string>()(s.key());
  }
};
