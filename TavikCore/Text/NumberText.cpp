#include "TavikCore/Text/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace tavik {
namespace {

// from_chars reports both overflow and underflow as out of range; an
// underflow has a negative decimal exponent, which a word of bounded length
// needs in order to fall below the float range.
bool underflows(std::string_view body) {
  auto e = body.find_first_of("eE");
  return e != std::string_view::npos && e + 1 < body.size() && body[e + 1] == '-';
}

// Reads the decimal by the grammar and, when the digits and the exponent are
// small enough, exactly: a mantissa below 2^53 times or over a power of ten up
// to 1e22 is a correctly rounded double (both operands are exact doubles), and
// that double rounds to the same float as the decimal itself unless it lies
// within one double step of a midpoint between two floats. Every other case,
// and every word outside the fast path, goes through from_chars.
enum class Fast { invalid, slow, done };

const char* skipDigits(const char* p, const char* end) {
  while (p < end && *p >= '0' && *p <= '9') ++p;
  return p;
}

std::uint64_t accumulate(std::uint64_t value, const char* p, const char* end) {
  for (; p < end; ++p) value = value * 10 + static_cast<std::uint64_t>(*p - '0');
  return value;
}

Fast parseFast(std::string_view word, float& out) {
  static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const char* p = word.data();
  const char* end = p + word.size();
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  const char* whole = p;
  const char* wholeEnd = p = skipDigits(p, end);
  const char* fraction = wholeEnd;
  const char* fractionEnd = wholeEnd;
  if (p < end && *p == '.') {
    fraction = p + 1;
    fractionEnd = p = skipDigits(fraction, end);
  }
  if (whole == wholeEnd && fraction == fractionEnd) return Fast::invalid;
  int scale = -static_cast<int>(fractionEnd - fraction);
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool negativeExponent = false;
    if (p < end && (*p == '+' || *p == '-')) negativeExponent = *p++ == '-';
    const char* digits = p;
    p = skipDigits(p, end);
    if (p == digits) return Fast::invalid;
    if (p - digits > 6) return p == end ? Fast::slow : Fast::invalid;
    int exponent = static_cast<int>(accumulate(0, digits, p));
    scale += negativeExponent ? -exponent : exponent;
  }
  if (p != end) return Fast::invalid;
  // Leading zeros carry no digits of the mantissa.
  const char* first = whole;
  while (first < wholeEnd && *first == '0') ++first;
  std::ptrdiff_t significant = wholeEnd - first + (fractionEnd - fraction);
  if (first == wholeEnd) {
    const char* f = fraction;
    while (f < fractionEnd && *f == '0') ++f;
    significant = fractionEnd - f;
  }
  if (significant > 19) return Fast::slow;
  std::uint64_t mantissa = accumulate(accumulate(0, first, wholeEnd), fraction, fractionEnd);
  if (mantissa > (std::uint64_t{1} << 53) || scale < -22 || scale > 22) return Fast::slow;
  double d = static_cast<double>(mantissa);
  d = scale < 0 ? d / powers[-scale] : d * powers[scale];
  if (d == 0) {
    out = negative ? -0.0f : 0.0f;
    return Fast::done;
  }
  if (d < std::numeric_limits<float>::min() || d > std::numeric_limits<float>::max()) return Fast::slow;
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  std::uint64_t low = bits & ((std::uint64_t{1} << 29) - 1);
  std::uint64_t midpoint = std::uint64_t{1} << 28;
  if (low + 1 >= midpoint && low <= midpoint + 1) return Fast::slow;
  out = static_cast<float>(negative ? -d : d);
  return Fast::done;
}

}  // namespace

std::optional<float> parseFloat32(std::string_view word) {
  float fast = 0;
  switch (parseFast(word, fast)) {
    case Fast::invalid:
      return std::nullopt;
    case Fast::done:
      return fast;
    case Fast::slow:
      break;
  }
  std::string_view body = word;
  // from_chars takes no "+"; the grammar above has already allowed one.
  if (body.front() == '+') body.remove_prefix(1);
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
