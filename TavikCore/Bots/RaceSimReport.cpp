#include <algorithm>
#include <cstdio>
#include <utility>

#include "TavikCore/Bots/RaceSim.h"
#include "TavikCore/Settings/Format.h"

namespace tavik {
namespace {

// The UTF-16 length of the character a UTF-8 lead byte starts, and its byte length.
std::pair<std::size_t, std::size_t> charAt(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  const std::size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return {bytes == 4 ? 2 : 1, std::min(bytes, text.size() - i)};
}

// The name cut or padded with blanks to a width counted in UTF-16 code units;
// a character that would not fit whole is left out.
std::string fitted(std::string_view name, std::size_t width) {
  std::string out;
  std::size_t units = 0;
  for (std::size_t i = 0; i < name.size();) {
    const auto [size, bytes] = charAt(name, i);
    if (units + size > width) break;
    out.append(name.substr(i, bytes));
    units += size;
    i += bytes;
  }
  out.append(width - units, ' ');
  return out;
}

std::string finisherLine(const RaceSim::Finisher& f) {
  char place[32];
  std::snprintf(place, sizeof place, "%2lld", static_cast<long long>(f.place));
  char wkg[32];
  std::snprintf(wkg, sizeof wkg, "%.2f", f.wkg);
  std::string line =
      "  " + std::string(place) + ". " + fitted(f.name, RaceSim::nameWidth) + " " + wkg + " W/kg  ";
  line += f.time ? Format::clock(*f.time) : "DNF";
  if (f.isPerson) line += "  \u2190 person";
  if (f.archetype) line += "  " + BotArchetypes::title(*f.archetype);
  return line;
}

std::string tacticsLine(const std::map<RaceTactic, std::int64_t>& tactics) {
  std::vector<std::pair<RaceTactic, std::int64_t>> sorted(tactics.begin(), tactics.end());
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  std::string line = "  tactics: ";
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    if (i > 0) line += ", ";
    line += std::string(rawValue(sorted[i].first)) + " " + std::to_string(sorted[i].second);
  }
  return line;
}

const char* truth(bool value) {
  return value ? "true" : "false";
}

}  // namespace

std::int64_t RaceSim::Report::attacks() const {
  const auto found = tactics.find(RaceTactic::attack);
  return found == tactics.end() ? 0 : found->second;
}

std::string RaceSim::Report::summary() const {
  std::vector<std::string> lines;
  const std::size_t shown = std::min(finishers.size(), summaryFinishers);
  for (std::size_t i = 0; i < shown; ++i) lines.push_back(finisherLine(finishers[i]));
  lines.push_back(tacticsLine(tactics));
  lines.push_back("  groups at the finish: " + std::to_string(finishGroups) + " \u00B7 won alone: " +
                  truth(wonAlone) + " \u00B7 strongest bot won: " + truth(strongestWon));
  for (const auto& [name, alone] : aloneSeconds) {
    lines.push_back("  " + name + " rode alone for " + std::to_string(static_cast<std::int64_t>(alone)) +
                    " s");
  }
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

}  // namespace tavik
