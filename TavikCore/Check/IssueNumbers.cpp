#include "TavikCore/Check/IssueNumbers.h"

#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace tavik {

namespace {

constexpr double twoTo63 = 9223372036854775808.0;

std::string nonFinite(double x) {
  if (std::isnan(x)) return "nan";
  return x > 0 ? "inf" : "-inf";
}

}  // namespace

std::string IssueNumbers::whole(double x) {
  if (!std::isfinite(x)) return nonFinite(x);
  double cut = std::trunc(x);
  if (cut > -twoTo63 && cut < twoTo63) return std::to_string(static_cast<std::int64_t>(cut));
  return format("%.0f", cut);
}

std::string IssueNumbers::plain(double x) {
  if (!std::isfinite(x)) return nonFinite(x);
  // Fixed notation at its shortest round-trip precision can run to a few
  // hundred digits for extreme values.
  std::array<char, 400> buffer{};
  auto [end, error] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::fixed);
  if (error != std::errc()) return format("%g", x);
  std::string text(buffer.data(), end);
  if (text.find('.') == std::string::npos) text += ".0";
  return text;
}

namespace {

// A host that set a locale with a decimal comma (a GUI toolkit does on start)
// must not change the validator's messages.
std::string withPoint(std::string text) {
  const char* mark = std::localeconv()->decimal_point;
  if (mark == nullptr || std::strcmp(mark, ".") == 0 || *mark == '\0') return text;
  std::string from(mark);
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
    text.replace(at, from.size(), ".");
  return text;
}

template <class... Values>
std::string printed(const char* pattern, Values... values) {
  int size = std::snprintf(nullptr, 0, pattern, values...);
  if (size < 0) return {};
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), pattern, values...);
  text.pop_back();
  return withPoint(std::move(text));
}

}  // namespace

std::string IssueNumbers::format(const char* pattern, double x) {
  return printed(pattern, x);
}

std::string IssueNumbers::format(const char* pattern, double x, double y) {
  return printed(pattern, x, y);
}

}  // namespace tavik
