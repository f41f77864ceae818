#include "TavikFoundation/Text/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace tavik {
namespace {

// from_chars reports both overflow and underflow as out of range. The
// decimal exponent of the first non-zero digit tells them apart: below zero
// the value is too small for a float, else too large. `body` is a valid
// decimal with a non-zero digit.
bool underflows(std::string_view body) {
  std::size_t e = body.find_first_of("eE");
  std::string_view mantissa = body.substr(0, e);
  std::size_t point = mantissa.find('.');
  std::size_t wholeEnd = point == std::string_view::npos ? mantissa.size() : point;
  std::size_t lead = mantissa.find_first_of("123456789");
  // Saturating sums: the exact values don't matter far beyond the float range.
  std::int64_t magnitude = lead < wholeEnd ? static_cast<std::int64_t>(wholeEnd - lead) - 1
                                           : -static_cast<std::int64_t>(lead - wholeEnd);
  std::int64_t exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view digits = body.substr(e + 1);
    bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    for (char c : digits) exponent = std::min<std::int64_t>(exponent * 10 + (c - '0'), 1'000'000'000);
    if (negative) exponent = -exponent;
  }
  return magnitude + exponent < 0;
}

// Plain decimals of at most 7 significant digits and 10 decimals, read with
// one float division of two exact floats, which rounds correctly. Every other
// word, valid or not, is left to the full reader.
std::optional<float> quickFloat(std::string_view word) {
  static constexpr float powers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
  const char* p = word.data();
  const char* end = p + word.size();
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  std::uint32_t mantissa = 0;
  int significant = 0, scale = 0, digits = 0;
  bool point = false;
  for (; p < end; ++p) {
    auto d = static_cast<unsigned>(*p - '0');
    if (d < 10) {
      if (significant == 7) return std::nullopt;
      mantissa = mantissa * 10 + d;
      significant += mantissa != 0;
      scale -= point;
      ++digits;
    } else if (*p == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0 || scale < -10) return std::nullopt;
  float value = static_cast<float>(mantissa) / powers[-scale];
  return negative ? -value : value;
}

}  // namespace

std::optional<float> parseFloat32(std::string_view word) {
  if (auto quick = quickFloat(word)) return quick;
  std::string_view body = word;
  // One sign; from_chars takes no "+", so it is dropped.
  std::size_t first = 0;
  if (!body.empty() && body.front() == '+')
    body.remove_prefix(1);
  else if (!body.empty() && body.front() == '-')
    first = 1;
  // from_chars also reads "inf" and "nan", which begin with a letter.
  if (first >= body.size() || !(body[first] == '.' || (body[first] >= '0' && body[first] <= '9')))
    return std::nullopt;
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
  auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific);
  std::string_view sci(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
  std::size_t ePos = sci.find('e');
  int exponent = 0;
  std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+'), sci.data() + sci.size(), exponent);
  if (exponent < -4 || exponent >= 16) {
    out.append(sci);
    return;
  }
  std::string_view mantissa = sci.substr(0, ePos);
  if (mantissa.front() == '-') {
    out += '-';
    mantissa.remove_prefix(1);
  }
  std::array<char, 16> digitBuffer;
  std::size_t count = 0;
  for (char c : mantissa)
    if (c != '.') digitBuffer[count++] = c;
  std::string_view digits(digitBuffer.data(), count);
  auto pointAt = static_cast<std::ptrdiff_t>(exponent) + 1;  // digits before the point
  if (pointAt <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-pointAt), '0');
    out += digits;
  } else if (static_cast<std::size_t>(pointAt) >= count) {
    out += digits;
    out.append(static_cast<std::size_t>(pointAt) - count, '0');
    out += ".0";
  } else {
    out += digits.substr(0, static_cast<std::size_t>(pointAt));
    out += '.';
    out += digits.substr(static_cast<std::size_t>(pointAt));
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
