#include "TavikApp/Progress/WorldsBook.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "TavikApp/Progress/RacingBook.h"
#include "TavikCore/Settings/EnumTraits.h"

namespace tavik {

namespace {

std::optional<std::int64_t> signedWhole(const std::string& text) {
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
    negative = digits[0] == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return std::nullopt;
  std::int64_t n = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return negative ? -n : n;
}

std::optional<double> decimal(const std::string& text) {
  if (text.empty()) return std::nullopt;
  double x = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), x);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(x)) return std::nullopt;
  return x;
}

}  // namespace

std::vector<std::string> WorldsBook::titleCodes(const std::string& value) {
  std::vector<std::string> codes;
  std::size_t start = 0;
  while (start <= value.size()) {
    auto end = value.find(',', start);
    if (end == std::string::npos) end = value.size();
    if (end > start) codes.push_back(value.substr(start, end - start));
    start = end + 1;
  }
  return codes;
}

WorldsBook::WorldsBook(const LaunchFlags& flags, UserDefaults& defaults) : defaults_(defaults) {
  if (auto value = flags.value("-tavik-titles")) testTitles_ = titleCodes(*value);
  if (auto stored = defaults_.value(witnessKey)) {
    try {
      witness_ = WorldsWitness::read(*stored);
    } catch (const std::exception&) {
      // Unreadable: an empty witness, replaced by the next champion noted.
    }
  }
}

WornTitles WorldsBook::myWorn(double now) const {
  std::vector<std::string> codes;
  if (testTitles_) {
    codes = *testTitles_;
  } else {
    for (const auto& [code, won] : RacingBook::worldTitles()) codes.push_back(code);
  }
  return WornTitles::mine(codes, now);
}

void WorldsBook::note(const WorldTitle& title, const std::string& winner) {
  witness_.note(title, winner);
  try {
    defaults_.set(witnessKey, witness_.json());
  } catch (const std::exception&) {
    // Kept in memory only.
  }
}

JerseyTesting JerseyTesting::from(const LaunchFlags& flags) {
  JerseyTesting t;
  if (auto v = flags.value("-tavik-level")) t.level = signedWhole(*v);
  if (auto v = flags.value("-tavik-feats"))
    for (const auto& piece : WorldsBook::titleCodes(*v))
      if (auto feat = fromRawValue<JerseyFeat>(piece)) t.feats.push_back(*feat);
  if (auto v = flags.value("-tavik-kit")) t.pattern = JerseyPattern::make(*v);
  if (auto v = flags.value("-tavik-kit-angle")) t.angle = decimal(*v);
  const auto& args = flags.arguments();
  t.tryOn = std::find(args.begin(), args.end(), "-tavik-kit-try") != args.end();
  return t;
}

JerseyFacts JerseyTesting::facts(JerseyFacts facts) const {
  if (level) facts.level = *level;
  for (auto feat : feats) {
    switch (feat) {
      case JerseyFeat::rides100:
        facts.rides = std::max<std::int64_t>(facts.rides, 100);
        break;
      case JerseyFeat::everest:
        facts.climbed = std::max(facts.climbed, 8848.0);
        break;
      case JerseyFeat::firstWin:
        facts.raceWins = std::max<std::int64_t>(facts.raceWins, 1);
        break;
      case JerseyFeat::seriesWin:
        facts.seriesWins = std::max<std::int64_t>(facts.seriesWins, 1);
        break;
    }
  }
  return facts;
}

Kit JerseyTesting::kit(Kit kit) const {
  if (pattern) kit.pattern = *pattern;
  return kit;
}

}  // namespace tavik
