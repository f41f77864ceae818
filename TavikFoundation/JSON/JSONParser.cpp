// The strict parser. It works on bytes, decodes only delimited strings, and
// keeps open containers on an explicit stack, so no depth limit a caller
// chooses can exhaust the machine stack.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <unordered_set>

#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikFoundation/Text/Unicode.h"

namespace tavik {

namespace {

bool isDigit(std::uint8_t c) {
  return c >= '0' && c <= '9';
}

// A byte shown as the Latin-1 character with that code, in UTF-8.
std::string latin1(std::uint8_t c) {
  if (c < 0x80) return std::string(1, static_cast<char>(c));
  return {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
}

void appendUTF8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string quoted(const std::string& key) {
  return "\"" + key + "\"";
}

// Keys of one object being read, for the duplicate check under canonical
// equivalence. Small objects compare with the members read so far; large
// ones keep a hash set of normalised keys.
class KeySet {
 public:
  // `ascii` says the key is plain ASCII, whose only equivalent is itself.
  bool insert(const std::string& key, bool ascii, const std::vector<JSONObject::Member>& earlier) {
    const bool allASCII = allASCII_ && ascii;
    allASCII_ = allASCII;
    if (set_.empty() && earlier.size() < 16) {
      if (allASCII) {
        for (const auto& m : earlier)
          if (m.key == key) return false;
        return true;
      }
      for (const auto& m : earlier)
        if (unicode::canonicallyEqual(m.key, key)) return false;
      return true;
    }
    if (set_.empty())
      for (const auto& m : earlier) set_.insert(unicode::nfc(m.key));
    return set_.insert(ascii ? key : unicode::nfc(key)).second;
  }

  // Ready for the next object, keeping the set's buckets.
  void reset() {
    if (!set_.empty()) set_.clear();
    allASCII_ = true;
  }

 private:
  std::unordered_set<std::string> set_;
  bool allASCII_ = true;
};

// Moves the elements into a vector of exactly their size, leaving the
// source empty with its capacity for the next container.
template <class T>
std::vector<T> takeAll(std::vector<T>& from) {
  std::vector<T> out(std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
  from.clear();
  return out;
}

struct Frame {
  bool isObject = false;
  JSONArray elements;
  std::vector<JSONObject::Member> members;
  KeySet keys;
};

class JSONByteParser {
 public:
  JSONByteParser(ByteView bytes, const JSONValue::ParseLimits& limits) : bytes_(bytes), limits_(limits) {}

  JSONValue parse() {
    if (bytes_.size() >= 3 && bytes_[0] == 0xEF && bytes_[1] == 0xBB && bytes_[2] == 0xBF)
      fail("the file starts with a byte order mark; save it as UTF-8 without one");
    JSONValue v = value();
    skipSpace();
    if (pos_ < bytes_.size()) fail("unexpected text after the end of the JSON");
    return v;
  }

 private:
  ByteView bytes_;
  JSONValue::ParseLimits limits_;
  std::size_t pos_ = 0;
  std::int64_t depth_ = 0;
  std::int64_t count_ = 0;
  // Open containers; frames are reused so their buffers keep their capacity.
  std::vector<Frame> frames_;
  std::size_t open_ = 0;
  bool lastStringASCII_ = false;  // whether the string just read is plain ASCII

  Frame& push(bool isObject) {
    if (open_ == frames_.size()) frames_.emplace_back();
    Frame& frame = frames_[open_++];
    frame.isObject = isObject;
    frame.keys.reset();
    return frame;
  }

  bool atEnd() const { return pos_ >= bytes_.size(); }
  std::uint8_t peek() const { return bytes_[pos_]; }

  [[noreturn]] void fail(const std::string& message) const { failAt(pos_, message); }

  [[noreturn]] void failAt(std::size_t position, const std::string& message) const {
    std::int64_t line = 1, column = 1;
    for (std::size_t i = 0; i < position && i < bytes_.size(); ++i) {
      const std::uint8_t c = bytes_[i];
      if (c == '\n') {
        ++line;
        column = 1;
      } else if (c < 0x80 || c > 0xBF) {
        ++column;
      }
    }
    throw JSONParseError(line, column, message);
  }

  static bool isSpace(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

  // Pretty files are mostly indentation, so runs of spaces are skipped eight
  // bytes at a time.
  void skipSpace() {
    const std::uint8_t* data = bytes_.data();
    const std::size_t size = bytes_.size();
    std::size_t p = pos_;
    if (p < size && data[p] > ' ') return;
    while (p < size && isSpace(data[p])) {
      ++p;
      if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t spaces = 0x2020202020202020ULL;
        while (size - p >= 8) {
          std::uint64_t w;
          std::memcpy(&w, data + p, 8);
          const std::uint64_t other = w ^ spaces;
          if (other != 0) {
            p += static_cast<std::size_t>(std::countr_zero(other)) / 8;
            break;
          }
          p += 8;
        }
      }
    }
    pos_ = p;
  }

  void open() {
    if (++depth_ > limits_.depth) fail("nested more than " + std::to_string(limits_.depth) + " deep");
    ++pos_;
    skipSpace();
  }

  // Reads values iteratively: containers push a frame, and each value is
  // read straight into its place in the innermost open container.
  JSONValue value() {
    JSONValue root;
    for (;;) {
      if (!scalarOrOpen(slot(root))) continue;
      for (;;) {
        if (open_ == 0) return root;
        if (next(root)) break;
      }
    }
  }

  // Where the value being read goes: the innermost container's last place.
  JSONValue& slot(JSONValue& root) {
    if (open_ == 0) return root;
    Frame& frame = frames_[open_ - 1];
    return frame.isObject ? frame.members.back().value : frame.elements.back();
  }

  // Reads one scalar, or an empty container, into `out` (true); or opens a
  // container that has members and positions at its first value (false).
  bool scalarOrOpen(JSONValue& out) {
    skipSpace();
    if (atEnd()) fail("the JSON ends too soon");
    if (++count_ > limits_.values) fail("too many values (more than " + std::to_string(limits_.values) + ")");
    const std::uint8_t c = peek();
    switch (c) {
      case '"':
        out = JSONValue::string(string());
        return true;
      case '[':
        open();
        if (!atEnd() && peek() == ']') {
          ++pos_;
          --depth_;
          out = JSONValue::array({});
          return true;
        }
        push(false).elements.emplace_back();
        return false;
      case '{':
        open();
        if (!atEnd() && peek() == '}') {
          ++pos_;
          --depth_;
          out = JSONValue::object(JSONObject());
          return true;
        }
        key(push(true));
        return false;
      case 't':
        literal("true");
        out = JSONValue::boolean(true);
        return true;
      case 'f':
        literal("false");
        out = JSONValue::boolean(false);
        return true;
      case 'n':
        literal("null");
        out = JSONValue();
        return true;
      default:
        if (c == '-' || isDigit(c)) {
          out = number();
          return true;
        }
        fail("unexpected character '" + latin1(c) + "'");
    }
  }

  // After a value in the innermost container: makes room for the next one
  // and returns true, or closes the container into its own place (false).
  bool next(JSONValue& root) {
    Frame& frame = frames_[open_ - 1];
    skipSpace();
    if (frame.isObject) {
      if (atEnd()) fail("the JSON ends inside an object");
      if (peek() == ',') {
        ++pos_;
        key(frame);
        return true;
      }
      if (peek() != '}') fail("expected ',' or '}' in an object");
    } else {
      if (atEnd()) fail("the JSON ends inside a list");
      if (peek() == ',') {
        ++pos_;
        frame.elements.emplace_back();
        return true;
      }
      if (peek() != ']') fail("expected ',' or ']' in a list");
    }
    ++pos_;
    --depth_;
    --open_;
    JSONValue closed = frame.isObject ? JSONValue::object(JSONObject(takeAll(frame.members)))
                                      : JSONValue::array(takeAll(frame.elements));
    slot(root) = std::move(closed);
    return false;
  }

  void key(Frame& frame) {
    skipSpace();
    if (atEnd() || peek() != '"') fail("expected a key in double quotes");
    std::string k = string();
    if (!frame.keys.insert(k, lastStringASCII_, frame.members))
      fail("the key " + quoted(k) + " appears twice in one object");
    skipSpace();
    if (atEnd() || peek() != ':') fail("expected ':' after the key " + quoted(k));
    ++pos_;
    frame.members.push_back(JSONObject::Member{std::move(k), JSONValue()});
  }

  void literal(std::string_view word) {
    if (bytes_.size() - pos_ < word.size() ||
        std::string_view(reinterpret_cast<const char*>(bytes_.data() + pos_), word.size()) != word)
      fail("expected " + std::string(word));
    pos_ += word.size();
  }

  std::size_t digits() {
    std::size_t start = pos_;
    while (!atEnd() && isDigit(peek())) ++pos_;
    return pos_ - start;
  }

  static constexpr std::uint64_t powersOfTen[] = {1,      10,      100,      1000,     10000,
                                                  100000, 1000000, 10000000, 100000000};

  // How many of the eight bytes (first byte lowest) are digits before the
  // first one that isn't. A byte past a non-digit may be misjudged by the
  // carry, which doesn't matter: only the run before it counts.
  static std::size_t leadingDigits(std::uint64_t w) {
    constexpr std::uint64_t highNibbles = 0xF0F0F0F0F0F0F0F0ULL, zeros = 0x3030303030303030ULL;
    const std::uint64_t other =
        ((w & highNibbles) ^ zeros) | (((w + 0x0606060606060606ULL) & highNibbles) ^ zeros);
    return other == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(other)) / 8;
  }

  // The value of the first `n` (1 to 8) digits of `w`, first byte lowest.
  static std::uint64_t digitsValue(std::uint64_t w, std::size_t n) {
    // Moved up so that the bytes below them read as leading zeros.
    std::uint64_t v = n == 8 ? w : w << (8 * (8 - n));
    v = ((v & 0x0F0F0F0F0F0F0F0FULL) * 2561) >> 8;
    v = ((v & 0x00FF00FF00FF00FFULL) * 6553601) >> 16;
    return ((v & 0x0000FFFF0000FFFFULL) * 42949672960001ULL) >> 32;
  }

  // Reads digits into `mantissa` while at most 15 have been read in all;
  // `count` counts every digit. Returns how many were read.
  std::size_t digits(std::uint64_t& mantissa, int& count) {
    const std::uint8_t* data = bytes_.data();
    const std::size_t size = bytes_.size();
    const std::size_t start = pos_;
    std::size_t p = pos_;
    if constexpr (std::endian::native == std::endian::little) {
      // Runs of digits are read eight bytes at a time while the first 15 last.
      while (size - p >= 8) {
        std::uint64_t w;
        std::memcpy(&w, data + p, 8);
        const std::size_t n = leadingDigits(w);
        if (n == 0 || count + static_cast<int>(n) > 15) break;
        mantissa = mantissa * powersOfTen[n] + digitsValue(w, n);
        count += static_cast<int>(n);
        p += n;
        if (n < 8) {
          pos_ = p;
          return p - start;
        }
      }
    }
    while (p < size && isDigit(data[p])) {
      if (++count <= 15) mantissa = mantissa * 10 + (data[p] - '0');
      ++p;
    }
    pos_ = p;
    return p - start;
  }

  JSONValue number() {
    const std::size_t start = pos_;
    const bool negative = peek() == '-';
    if (negative) ++pos_;
    if (atEnd() || !isDigit(peek())) fail("a number needs a digit");
    std::uint64_t mantissa = 0;
    int count = 0, fraction = 0;
    if (peek() == '0') {
      ++pos_;
      ++count;
      if (!atEnd() && isDigit(peek())) fail("a number with a leading zero");
    } else {
      digits(mantissa, count);
    }
    bool whole = true, exponent = false;
    if (!atEnd() && peek() == '.') {
      whole = false;
      ++pos_;
      const std::size_t read = digits(mantissa, count);
      if (read == 0) fail("a number needs digits after the decimal point");
      fraction = static_cast<int>(read);
    }
    if (!atEnd() && (peek() == 'e' || peek() == 'E')) {
      whole = false;
      exponent = true;
      ++pos_;
      if (!atEnd() && (peek() == '+' || peek() == '-')) ++pos_;
      if (digits() == 0) fail("a number needs digits in its exponent");
    }
    if (pos_ - start > 64) fail("a number written with more than 64 characters");
    // At most 15 digits and no exponent: one exact integer scaled by an
    // exact power of ten, so one IEEE division gives the correctly rounded
    // double that from_chars would.
    if (!exponent && count <= 15) {
      static constexpr double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
      const double value = static_cast<double>(mantissa) / powers[fraction];
      return JSONValue::number(negative ? -value : value);
    }
    const char* first = reinterpret_cast<const char*>(bytes_.data() + start);
    const char* last = reinterpret_cast<const char*>(bytes_.data() + pos_);
    if (whole) {
      if (auto exact = wholeNumber(first, last)) return std::move(*exact);
    }
    double value = 0;
    auto result = std::from_chars(first, last, value);
    if (result.ec == std::errc::result_out_of_range) {
      if (tooBig(first, last)) fail("a number too big to hold");
      value = *first == '-' ? -0.0 : 0.0;
    } else if (!std::isfinite(value)) {
      fail("a number too big to hold");
    }
    return JSONValue::number(value);
  }

  // A whole-number literal that fits 64 bits, kept exact: beyond 15 digits a
  // double would round it.
  static std::optional<JSONValue> wholeNumber(const char* first, const char* last) {
    const bool negative = *first == '-';
    std::uint64_t magnitude = 0;
    auto result = std::from_chars(first + negative, last, magnitude);
    if (result.ec != std::errc() || result.ptr != last) return std::nullopt;
    constexpr std::uint64_t top = std::uint64_t{1} << 63;
    if (!negative) return JSONValue::unsignedInteger(magnitude);
    if (magnitude > top) return std::nullopt;
    if (magnitude == top) return JSONValue::signedInteger(std::numeric_limits<std::int64_t>::min());
    return JSONValue::signedInteger(-static_cast<std::int64_t>(magnitude));
  }

  // Whether a number that does not fit a double is too large rather than
  // too small: its leading digit stands at a power of ten of 0 or more.
  static bool tooBig(const char* first, const char* last) {
    const char* p = first;
    if (*p == '-') ++p;
    long long place = -1;  // power of ten of the first non-zero digit
    bool found = false;
    long long intDigits = 0;
    while (p < last && isDigit(static_cast<std::uint8_t>(*p))) {
      if (!found && *p != '0') {
        found = true;
        place = 0;
      }
      if (found) ++intDigits;
      ++p;
    }
    if (found) place = intDigits - 1;
    if (p < last && *p == '.') {
      ++p;
      long long k = 0;
      while (p < last && isDigit(static_cast<std::uint8_t>(*p))) {
        ++k;
        if (!found && *p != '0') {
          found = true;
          place = -k;
        }
        ++p;
      }
    }
    long long exponent = 0;
    if (p < last && (*p == 'e' || *p == 'E')) {
      ++p;
      bool negative = *p == '-';
      if (*p == '+' || *p == '-') ++p;
      for (; p < last; ++p) exponent = std::min(exponent * 10 + (*p - '0'), 100000LL);
      if (negative) exponent = -exponent;
    }
    return found && place + exponent >= 0;
  }

  // Skips plain string bytes eight at a time: stops at a quote, a backslash,
  // a control character or a byte beyond ASCII, or near the end.
  void skipPlainASCII() {
    constexpr std::uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    const std::uint8_t* data = bytes_.data();
    while (bytes_.size() - pos_ >= 8) {
      std::uint64_t w;
      std::memcpy(&w, data + pos_, 8);
      std::uint64_t quote = w ^ (ones * '"'), slash = w ^ (ones * '\\');
      // A high bit of `stop` marks a byte that is zero in `quote` or `slash`,
      // below 0x20, or 0x80 and above.
      std::uint64_t stop = ((quote - ones) & ~quote) | ((slash - ones) & ~slash) | (w - ones * 0x20) | w;
      if (stop & highs) return;
      pos_ += 8;
    }
  }

  std::string string() {
    const std::size_t start = ++pos_;  // after the opening quote
    bool ascii = true;
    while (!atEnd()) {
      skipPlainASCII();
      if (atEnd()) break;
      const std::uint8_t c = peek();
      if (c == '"') {
        const std::size_t length = pos_ - start;
        if (static_cast<std::int64_t>(length) > limits_.stringBytes)
          fail("a string longer than " + std::to_string(limits_.stringBytes) + " bytes");
        std::string text(reinterpret_cast<const char*>(bytes_.data() + start), length);
        if (!ascii && !unicode::isValidUTF8(text)) fail("a string that isn't valid UTF-8");
        ++pos_;
        lastStringASCII_ = ascii;
        return text;
      }
      if (c == '\\') break;
      if (c < 0x20) fail("a control character (such as a line break) inside a string; write it as an escape");
      if (c >= 0x80) ascii = false;
      ++pos_;
    }
    lastStringASCII_ = false;
    return escapedString(std::string(reinterpret_cast<const char*>(bytes_.data() + start), pos_ - start));
  }

  std::string escapedString(std::string buffer) {
    for (;;) {
      if (static_cast<std::int64_t>(buffer.size()) > limits_.stringBytes)
        fail("a string longer than " + std::to_string(limits_.stringBytes) + " bytes");
      if (atEnd()) fail("a string that never ends");
      const std::uint8_t c = peek();
      if (c == '"') {
        ++pos_;
        if (!unicode::isValidUTF8(buffer)) fail("a string that isn't valid UTF-8");
        return buffer;
      }
      if (c < 0x20) fail("a control character (such as a line break) inside a string; write it as an escape");
      if (c == '\\') {
        escape(buffer);
      } else {
        buffer.push_back(static_cast<char>(c));
        ++pos_;
      }
    }
  }

  void escape(std::string& buffer) {
    if (pos_ + 1 >= bytes_.size()) {
      pos_ = bytes_.size();
      fail("a string that never ends");
    }
    const std::uint8_t c = bytes_[pos_ + 1];
    pos_ += 2;
    switch (c) {
      case '"':
        buffer.push_back('"');
        return;
      case '\\':
        buffer.push_back('\\');
        return;
      case '/':
        buffer.push_back('/');
        return;
      case 'b':
        buffer.push_back('\b');
        return;
      case 'f':
        buffer.push_back('\f');
        return;
      case 'n':
        buffer.push_back('\n');
        return;
      case 'r':
        buffer.push_back('\r');
        return;
      case 't':
        buffer.push_back('\t');
        return;
      case 'u':
        appendUTF8(buffer, unicodeEscape());
        return;
      default:
        fail("an unknown escape '\\" + latin1(c) + "' in a string");
    }
  }

  std::uint32_t unicodeEscape() {
    const std::uint32_t first = hex4();
    if (first >= 0xDC00 && first <= 0xDFFF) fail("a lone surrogate in a \\u escape");
    if (first < 0xD800 || first > 0xDBFF) return first;
    if (bytes_.size() - pos_ < 6 || bytes_[pos_] != '\\' || bytes_[pos_ + 1] != 'u')
      fail("a lone surrogate in a \\u escape");
    pos_ += 2;
    const std::uint32_t second = hex4();
    if (second < 0xDC00 || second > 0xDFFF) fail("a lone surrogate in a \\u escape");
    const std::uint32_t cp = 0x10000 + ((first - 0xD800) * 0x400) + (second - 0xDC00);
    if (cp > 0x10FFFF) fail("an invalid \\u escape");
    return cp;
  }

  std::uint32_t hex4() {
    if (bytes_.size() - pos_ < 4) fail("a \\u escape needs four hex digits");
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const std::uint8_t c = peek();
      int d = c >= '0' && c <= '9'   ? c - '0'
              : c >= 'a' && c <= 'f' ? c - 'a' + 10
              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                     : -1;
      if (d < 0) fail("a \\u escape needs four hex digits");
      value = value * 16 + static_cast<std::uint32_t>(d);
      ++pos_;
    }
    return value;
  }
};

}  // namespace

JSONValue JSONValue::parse(ByteView bytes, const ParseLimits& limits) {
  return JSONByteParser(bytes, limits).parse();
}

JSONValue JSONValue::parse(ByteView bytes) {
  return parse(bytes, ParseLimits{});
}

}  // namespace tavik
