// The checks of a route as it is ridden: the profile closed into a lap.
#include <cmath>

#include "TavikCore/Check/MapValidationChecker.h"

namespace tavik {

namespace {

constexpr double flatGrade = 1.5;  // percent; road legs below it take up a lap's net rise

}  // namespace

std::vector<double> MapValidation::Checker::closed(const std::vector<MapFile::Leg>& legs,
                                                   const std::vector<double>& lengths) {
  std::vector<double> grades;
  double net = 0;
  double flats = 0;
  std::size_t count = std::min(legs.size(), lengths.size());
  for (std::size_t j = 0; j < count; ++j) {
    grades.push_back(legs[j].grade);
    net += legs[j].grade / 100 * lengths[j];
    if (std::abs(legs[j].grade) < flatGrade && legs[j].kind == "road") flats += lengths[j];
  }
  if (flats > 0) {
    for (std::size_t j = 0; j < count; ++j)
      if (std::abs(legs[j].grade) < flatGrade && legs[j].kind == "road") grades[j] -= net / flats * 100;
    return grades;
  }
  if (count == 0) return grades;
  std::size_t longest = 0;
  for (std::size_t j = 1; j < count; ++j)
    if (lengths[j] > lengths[longest]) longest = j;
  // A zero-length longest leg cannot take up a rise; leave the grades alone.
  if (lengths[longest] > 0) grades[longest] -= net / lengths[longest] * 100;
  return grades;
}

}  // namespace tavik
