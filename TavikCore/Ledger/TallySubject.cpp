#include "TavikCore/Ledger/TallySubject.h"

#include <vector>

#include "TavikCore/Community/MapText.h"
#include "TavikCore/Ledger/LedgerDay.h"
#include "TavikFoundation/Text/AsciiText.h"

namespace tavik {
namespace {

std::vector<std::string_view> parts(std::string_view text) {
  std::vector<std::string_view> out;
  for (std::size_t start = 0;;) {
    const std::size_t colon = text.find(':', start);
    if (colon == std::string_view::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, colon - start));
    start = colon + 1;
  }
}

bool isIdentifier(std::string_view text) {
  return MapText::isIdentifier(text);
}

bool isMapReference(std::string_view text) {
  return isIdentifier(text) || isLowerHex(text, 64);
}

std::string keyPrefix(ByteView key) {
  return hex(key).substr(0, 16);
}

}  // namespace

TallySubject TallySubject::ofCourse(std::string map, std::string course, std::string version) {
  TallySubject s;
  s.kind = Kind::course;
  s.map = std::move(map);
  s.course = std::move(course);
  s.version = std::move(version);
  return s;
}

TallySubject TallySubject::ofMap(std::string map) {
  TallySubject s;
  s.kind = Kind::map;
  s.map = std::move(map);
  return s;
}

TallySubject TallySubject::ofRider(std::string rider) {
  TallySubject s;
  s.kind = Kind::rider;
  s.rider = std::move(rider);
  return s;
}

TallySubject TallySubject::ofDay(std::int64_t day) {
  TallySubject s;
  s.kind = Kind::day;
  s.day = day;
  return s;
}

TallySubject TallySubject::ofAttest(std::int64_t day, std::string signer) {
  TallySubject s;
  s.kind = Kind::attest;
  s.day = day;
  s.signer = std::move(signer);
  return s;
}

TallySubject TallySubject::riderOf(ByteView key) {
  return ofRider(keyPrefix(key));
}

TallySubject TallySubject::attest(std::int64_t day, ByteView of) {
  return ofAttest(day, keyPrefix(of));
}

std::string TallySubject::description() const {
  switch (kind) {
    case Kind::course:
      return "course:" + map + ":" + course + ":" + version;
    case Kind::map:
      return "map:" + map;
    case Kind::rider:
      return "rider:" + rider;
    case Kind::day:
      return "day:" + LedgerDay::name(day);
    case Kind::attest:
      return "attest:" + LedgerDay::name(day) + ":" + signer;
  }
  return {};
}

std::string TallySubject::key() const {
  return description();
}

std::optional<TallySubject> TallySubject::parse(std::string_view text) {
  if (text.size() > maxText) return std::nullopt;
  const std::vector<std::string_view> p = parts(text);
  const std::string_view kind = p.front();
  if (kind == "course" && p.size() == 4) {
    if (!isMapReference(p[1]) || !isIdentifier(p[2]) || !isLowerHex(p[3], 16)) return std::nullopt;
    return ofCourse(std::string(p[1]), std::string(p[2]), std::string(p[3]));
  }
  if (kind == "map" && p.size() == 2) {
    if (!isMapReference(p[1])) return std::nullopt;
    return ofMap(std::string(p[1]));
  }
  if (kind == "rider" && p.size() == 2) {
    if (!isLowerHex(p[1], 16)) return std::nullopt;
    return ofRider(std::string(p[1]));
  }
  if (kind == "day" && p.size() == 2) {
    const auto day = LedgerDay::parse(p[1]);
    if (!day) return std::nullopt;
    return ofDay(*day);
  }
  if (kind == "attest" && p.size() == 3) {
    const auto day = LedgerDay::parse(p[1]);
    if (!day || !isLowerHex(p[2], 16)) return std::nullopt;
    return ofAttest(*day, std::string(p[2]));
  }
  return std::nullopt;
}

}  // namespace tavik
