#include "TavikCore/Race/SeriesTable.h"

#include <algorithm>

#include "TavikCore/Race/EventCalendar.h"

namespace tavik {

namespace {

// The first non-empty piece of the key split at "|".
std::string riderOf(const std::string& key) {
  std::size_t begin = 0;
  while (begin <= key.size()) {
    std::size_t end = key.find('|', begin);
    if (end == std::string::npos) end = key.size();
    if (end > begin) return key.substr(begin, end - begin);
    begin = end + 1;
  }
  return {};
}

}  // namespace

std::map<std::string, std::int64_t> SeriesTable::points(const Results& results) {
  std::map<std::string, std::int64_t> table;
  for (const auto& [key, result] : results) {
    if (!result.place || result.bot.value_or(false)) continue;
    // Places come from peers: hold absurd ones where the subtraction cannot overflow.
    const std::int64_t place = std::max<std::int64_t>(*result.place, -1'000'000);
    table[riderOf(key)] += std::max<std::int64_t>(26 - place, 0);
  }
  return table;
}

bool SeriesTable::isOver(const std::string& series, double now) {
  return series < EventCalendar::series(now);
}

std::vector<std::string> SeriesTable::won(const std::string& rider, const std::map<std::string, Results>& all,
                                          double now) {
  std::vector<std::string> out;
  for (const auto& [code, results] : all) {
    if (!isOver(code, now)) continue;
    const auto table = points(results);
    const auto mine = table.find(rider);
    if (mine == table.end() || mine->second < 1) continue;
    const bool alone = std::all_of(table.begin(), table.end(), [&](const auto& entry) {
      return entry.first == rider || entry.second < mine->second;
    });
    if (alone) out.push_back(code);
  }
  return out;  // the map keeps codes in ascending order
}

}  // namespace tavik
