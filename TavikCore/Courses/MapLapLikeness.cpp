// Whether two laps ride alike.
#include <charconv>

#include "TavikCore/Courses/MapLap.h"

namespace tavik {

namespace {

std::vector<double> stretchNumbers(const std::vector<Segment>& segments, std::vector<double> out = {}) {
  for (const Segment& s : segments) out.insert(out.end(), {s.length, s.grade, s.targetPct});
  return out;
}

std::vector<Segment::Kind> kinds(const std::vector<Segment>& segments) {
  std::vector<Segment::Kind> out;
  for (const Segment& s : segments) out.push_back(s.kind);
  return out;
}

std::vector<std::vector<double>> forkNumbers(const std::vector<CourseFork>& forks) {
  std::vector<std::vector<double>> out;
  for (const CourseFork& f : forks)
    out.push_back(stretchNumbers(f.altSegments, {f.start, f.mainLength, f.altLength}));
  return out;
}

std::string shortest(double x) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
  return std::string(buffer, result.ptr);
}

std::vector<std::string> raceTexts(const std::vector<RaceSegment>& segments) {
  std::vector<std::string> out;
  for (const RaceSegment& s : segments) {
    out.push_back(std::string(rawValue(s.kind)) + "|" + s.name + "|" + shortest(s.start) + "|" +
                  shortest(s.end));
  }
  return out;
}

}  // namespace

bool MapLap::ridesLike(const MapLap& other) const {
  return length_ == other.length_ &&
         stretchNumbers(course_.segments) == stretchNumbers(other.course_.segments) &&
         kinds(course_.segments) == kinds(other.course_.segments) &&
         forkNumbers(forks_) == forkNumbers(other.forks_) &&
         raceTexts(segments_) == raceTexts(other.segments_) && design_.wind == other.design_.wind;
}

}  // namespace tavik
