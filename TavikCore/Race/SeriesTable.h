#pragma once
// Points per rider in a weekly series, and the finished series a rider won.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "TavikWire/Messages/ResultMsg.h"

namespace tavik {

struct SeriesTable {
  using Results = std::map<std::string, ResultMsg>;  // result key "<rider>|..." to result

  // 26 − place per result of a person, never below 0.
  static std::map<std::string, std::int64_t> points(const Results& results);
  static bool isOver(const std::string& series, double now);
  // Codes of finished series the rider leads alone with at least a point, ascending.
  static std::vector<std::string> won(const std::string& rider, const std::map<std::string, Results>& all,
                                      double now);
};

}  // namespace tavik
