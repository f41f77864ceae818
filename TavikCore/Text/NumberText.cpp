#include "TavikCore/Text/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace tavik {
namespace {

bool isDecimalByte(char c) { return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+'; }

// from_chars reports both overflow and underflow as out of range; an
// underflow has a negative decimal exponent, which a word of bounded length
// needs in order to fall below the float range.
bool underflows(std::string_view body) {
  auto e = body.find_first_of("eE");
  return e != std::string_view::npos && e + 1 < body.size() && body[e + 1] == '-';
}

}  // namespace

std::optional<float> parseFloat32(std::string_view word) {
  if (word.empty()) return std::nullopt;
  for (char c : word)
    if (!isDecimalByte(c)) return std::nullopt;
  std::string_view body = word;
  // from_chars takes no "+"; one leading "+" is allowed, and only before a digit or point.
  if (body.front() == '+') {
    body.remove_prefix(1);
    if (body.empty() || body.front() == '-' || body.front() == '+') return std::nullopt;
  }
  float value = 0;
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
  if (end != body.data() + body.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    if (!underflows(body)) return std::nullopt;
    return body.front() == '-' ? -0.0f : 0.0f;
  }
  if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::int64_t> parseInteger(std::string_view word) {
  bool negative = false;
  if (!word.empty() && (word.front() == '+' || word.front() == '-')) {
    negative = word.front() == '-';
    word.remove_prefix(1);
  }
  if (word.empty() || word.size() > 18) return std::nullopt;
  std::int64_t value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

void appendInteger(std::string& out, std::int64_t value) {
  std::array<char, 24> buffer;
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  out.append(buffer.data(), result.ptr);
}

void appendShortest(std::string& out, float value) {
  if (std::isnan(value)) {
    out += "nan";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-inf" : "inf";
    return;
  }
  if (value == 0) {
    out += std::signbit(value) ? "-0.0" : "0.0";
    return;
  }
  // Shortest round-trip digits in scientific form, then laid out ourselves.
  std::array<char, 32> buffer;
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific);
  std::string_view sci(buffer.data(), result.ptr - buffer.data());
  auto ePos = sci.find('e');
  std::string_view mantissa = sci.substr(0, ePos);
  int exponent = 0;
  std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+'), sci.data() + sci.size(), exponent);
  bool negative = mantissa.front() == '-';
  if (negative) mantissa.remove_prefix(1);
  std::string digits;
  for (char c : mantissa)
    if (c != '.') digits += c;

  if (exponent < -4 || exponent >= 16) {
    out.append(sci);
    return;
  }
  if (negative) out += '-';
  int pointAt = exponent + 1;  // digits before the point
  if (pointAt <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-pointAt), '0');
    out += digits;
  } else if (static_cast<std::size_t>(pointAt) >= digits.size()) {
    out += digits;
    out.append(static_cast<std::size_t>(pointAt) - digits.size(), '0');
    out += ".0";
  } else {
    out.append(digits, 0, static_cast<std::size_t>(pointAt));
    out += '.';
    out.append(digits, static_cast<std::size_t>(pointAt));
  }
}

std::string shortestText(float value) {
  std::string out;
  appendShortest(out, value);
  return out;
}

void appendFixed(std::string& out, double value, int decimals) {
  static constexpr std::array<std::int64_t, 19> powers = {1,
                                                           10,
                                                           100,
                                                           1'000,
                                                           10'000,
                                                           100'000,
                                                           1'000'000,
                                                           10'000'000,
                                                           100'000'000,
                                                           1'000'000'000,
                                                           10'000'000'000,
                                                           100'000'000'000,
                                                           1'000'000'000'000,
                                                           10'000'000'000'000,
                                                           100'000'000'000'000,
                                                           1'000'000'000'000'000,
                                                           10'000'000'000'000'000,
                                                           100'000'000'000'000'000,
                                                           1'000'000'000'000'000'000};
  // Beyond 18 decimals the power of ten no longer fits the whole-number arithmetic below.
  if (decimals < 0) decimals = 0;
  if (decimals > 18) decimals = 18;
  double scaled = std::round(value * static_cast<double>(powers[decimals]));
  if (!std::isfinite(scaled) || std::fabs(scaled) >= 9e17 || scaled == 0) {
    out += '0';
    return;
  }
  auto n = static_cast<std::int64_t>(scaled);
  std::int64_t magnitude = n < 0 ? -n : n;
  if (n < 0) out += '-';
  appendInteger(out, magnitude / powers[decimals]);
  std::int64_t fraction = magnitude % powers[decimals];
  if (fraction == 0) return;
  std::array<char, 20> digits;
  for (int i = decimals - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  int used = decimals;
  while (used > 0 && digits[used - 1] == '0') --used;
  out += '.';
  out.append(digits.data(), static_cast<std::size_t>(used));
}

std::string fixedText(double value, int decimals) {
  std::string out;
  appendFixed(out, value, decimals);
  return out;
}

}  // namespace tavik
