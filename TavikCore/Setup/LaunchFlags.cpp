#include "TavikCore/Setup/LaunchFlags.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include "TavikFoundation/Text/AsciiText.h"

namespace tavik {

namespace {

bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string> processArguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> arguments;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\0', start);
    if (end == std::string::npos) end = bytes.size();
    arguments.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return arguments;
}

}  // namespace

const LaunchFlags& LaunchFlags::shared() {
  static const LaunchFlags flags(processArguments());
  return flags;
}

std::optional<std::string> LaunchFlags::value(std::string_view flag) const {
  auto found = std::find(arguments_.begin(), arguments_.end(), flag);
  if (found == arguments_.end() || std::next(found) == arguments_.end()) return std::nullopt;
  return *std::next(found);
}

bool LaunchFlags::has(std::string_view flag) const {
  return std::find(arguments_.begin(), arguments_.end(), flag) != arguments_.end();
}

// One decimal number and nothing else, sign allowed; the C library's reading
// whatever the process's locale. Infinities, NaNs and overflowing values are
// refused: no flag has a use for them, and a time scale of infinity would stall a ride.
std::optional<double> LaunchFlags::parseNumber(std::string_view text) {
  bool negative = !text.empty() && text.front() == '-';
  if (negative || (!text.empty() && text.front() == '+')) text.remove_prefix(1);
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.')) {
    return std::nullopt;
  }
  double value = 0;
  auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

std::optional<std::int64_t> LaunchFlags::parseWholeNumber(std::string_view text) {
  bool plus = !text.empty() && text.front() == '+';
  std::string_view digits = plus || (!text.empty() && text.front() == '-') ? text.substr(1) : text;
  if (!allDigits(digits)) return std::nullopt;
  std::string_view number = plus ? digits : text;
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return value;
}

std::optional<std::uint64_t> LaunchFlags::parseUnsigned(std::string_view text) {
  bool minus = !text.empty() && text.front() == '-';
  std::string_view digits = minus || (!text.empty() && text.front() == '+') ? text.substr(1) : text;
  if (!allDigits(digits)) return std::nullopt;
  if (minus)
    return digits.find_first_not_of('0') == std::string_view::npos ? std::optional<std::uint64_t>(0)
                                                                   : std::nullopt;
  std::uint64_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

std::optional<double> LaunchFlags::number(std::string_view flag) const {
  std::optional<std::string> text = value(flag);
  return text ? parseNumber(*text) : std::nullopt;
}

std::optional<std::int64_t> LaunchFlags::wholeNumber(std::string_view flag) const {
  std::optional<std::string> text = value(flag);
  return text ? parseWholeNumber(*text) : std::nullopt;
}

std::optional<std::uint64_t> LaunchFlags::unsignedNumber(std::string_view flag) const {
  std::optional<std::string> text = value(flag);
  return text ? parseUnsigned(*text) : std::nullopt;
}

std::optional<bool> LaunchFlags::voices() const {
  std::optional<std::string> text = value("-tavik-voices");
  if (!text) return std::nullopt;
  std::string word = asciiLower(*text);
  return word == "on" || word == "kokoro" || word == "yes" || word == "true";
}

std::optional<GraphicsQuality> LaunchFlags::graphics() const {
  std::optional<std::string> text = value("-tavik-graphics");
  if (!text) return std::nullopt;
  if (*text == "balanced") return GraphicsQuality::balanced;
  return fromRawValue<GraphicsQuality>(*text);
}

std::optional<bool> LaunchFlags::metalFX() const {
  std::optional<std::string> text = value("-tavik-metalfx");
  if (text == "on") return true;
  if (text == "off") return false;
  return std::nullopt;
}

std::optional<std::vector<double>> LaunchFlags::macWindow() const {
  std::optional<std::string> text = value("-tavik-mac-window");
  if (!text) return std::nullopt;
  std::vector<double> numbers;
  std::string_view rest = *text;
  while (!rest.empty()) {
    std::size_t cut = rest.find_first_of("x+");
    if (std::optional<double> number = parseNumber(rest.substr(0, cut))) numbers.push_back(*number);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  }
  if (numbers.size() != 2 && numbers.size() != 4) return std::nullopt;
  return numbers;
}

std::vector<LaunchFlags::Snapshot> LaunchFlags::snapshots() const {
  std::vector<Snapshot> pairs;
  for (std::size_t i = 0; i + 2 < arguments_.size(); ++i) {
    if (arguments_[i] != "-tavik-snapshot") continue;
    if (std::optional<double> delay = parseNumber(arguments_[i + 2]))
      pairs.push_back({arguments_[i + 1], *delay});
  }
  return pairs;
}

std::optional<std::string> LaunchFlags::startup() const {
  if (!has("-tavik-startup")) return std::nullopt;
  std::optional<std::string> text = value("-tavik-startup");
  if (!text || text->starts_with("-")) return "show";
  return text;
}

bool LaunchFlags::scripted() const {
  return std::any_of(arguments_.begin(), arguments_.end(),
                     [](const std::string& argument) { return argument.starts_with("-tavik-"); });
}

}  // namespace tavik
