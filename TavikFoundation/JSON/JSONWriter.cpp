// The canonical writer (RFC 8785: no white space, keys in UTF-16 order,
// ECMAScript number form) and the pretty writer for files people edit.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

namespace {

// Numbers with at most six decimals below about 10^9, most of a map's,
// without the general shortest-digits search. The fewest decimals f for
// which the whole number t nearest m × 10^f, divided back by 10^f, gives m
// again are the shortest digits: t and 10^f are exact doubles, so that
// division is correctly rounded and the test exact, and below 2^30 the
// doubles lie so close that only one t can pass for each f. The ECMAScript
// form of such a number is plain "<whole>.<f decimals>". Gives 0 otherwise.
std::size_t fewDecimals(double m, char* out) {
  static constexpr double powers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
  static constexpr std::uint64_t whole[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  if (!(m < 1073741824.0)) return 0;
  for (int f = 1; f <= 6; ++f) {
    const double t = std::round(m * powers[f]);
    if (t / powers[f] != m) continue;
    const auto digits = static_cast<std::uint64_t>(t);
    char* p = std::to_chars(out, out + 24, digits / whole[f]).ptr;
    *p++ = '.';
    std::uint64_t fraction = digits % whole[f];
    for (int i = f - 1; i >= 0; --i) {
      p[i] = static_cast<char>('0' + fraction % 10);
      fraction /= 10;
    }
    return static_cast<std::size_t>(p + f - out);
  }
  return 0;
}

// The ECMAScript Number-to-String form of a finite double, written into
// `buf` (48 bytes are enough); returns the length.
std::size_t formatNumber(double x, char* buf) {
  char* p = buf;
  if (x == 0) {
    *p = '0';
    return 1;
  }
  if (x < 0) *p++ = '-';
  const double m = std::fabs(x);
  if (m < 1e15 && m == std::trunc(m))
    return static_cast<std::size_t>(std::to_chars(p, buf + 48, static_cast<long long>(m)).ptr - buf);
  if (std::size_t length = fewDecimals(m, p)) return static_cast<std::size_t>(p - buf) + length;

  // The shortest round-trip digits, laid out in the ECMAScript form.
  char sci[40];
  char* end = std::to_chars(sci, sci + sizeof sci, m, std::chars_format::scientific).ptr;
  char* e = std::find(sci, end, 'e');
  char digits[24];
  int k = 0;
  for (char* q = sci; q < e; ++q)
    if (*q != '.') digits[k++] = *q;
  while (k > 1 && digits[k - 1] == '0') --k;
  int exponent = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
  const int n = exponent + 1;  // the magnitude is 0.d1...dk x 10^n

  auto put = [&](const char* from, int count) {
    std::memcpy(p, from, static_cast<std::size_t>(count));
    p += count;
  };
  if (k <= n && n <= 21) {
    put(digits, k);
    std::memset(p, '0', static_cast<std::size_t>(n - k));
    p += n - k;
  } else if (0 < n && n <= 21) {
    put(digits, n);
    *p++ = '.';
    put(digits + n, k - n);
  } else if (-6 < n && n <= 0) {
    *p++ = '0';
    *p++ = '.';
    std::memset(p, '0', static_cast<std::size_t>(-n));
    p += -n;
    put(digits, k);
  } else {
    *p++ = digits[0];
    if (k > 1) {
      *p++ = '.';
      put(digits + 1, k - 1);
    }
    *p++ = 'e';
    *p++ = n - 1 >= 0 ? '+' : '-';
    p = std::to_chars(p, buf + 48, std::abs(n - 1)).ptr;
  }
  return static_cast<std::size_t>(p - buf);
}

void append(Bytes& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}

template <bool EscapeSlashes = false>
void writeString(Bytes& out, std::string_view text) {
  static constexpr char digits[] = "0123456789abcdef";
  out.push_back('"');
  std::size_t run = 0;  // bytes copied in one go between escapes
  const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t c = s[i];
    if (c >= 0x20 && c != '"' && c != '\\' && (!EscapeSlashes || c != '/')) continue;
    out.insert(out.end(), s + run, s + i);
    run = i + 1;
    out.push_back('\\');
    switch (c) {
      case '"':
        out.push_back('"');
        break;
      case '\\':
        out.push_back('\\');
        break;
      case '/':
        out.push_back('/');
        break;
      case 0x08:
        out.push_back('b');
        break;
      case 0x09:
        out.push_back('t');
        break;
      case 0x0A:
        out.push_back('n');
        break;
      case 0x0C:
        out.push_back('f');
        break;
      case 0x0D:
        out.push_back('r');
        break;
      default:
        append(out, "u00");
        out.push_back(static_cast<std::uint8_t>(digits[c >> 4]));
        out.push_back(static_cast<std::uint8_t>(digits[c & 0xF]));
    }
  }
  out.insert(out.end(), s + run, s + text.size());
  out.push_back('"');
}

void writeCanonicalNumber(Bytes& out, double x) {
  char buf[48];
  out.insert(out.end(), buf, buf + formatNumber(x, buf));
}

// A whole number held exactly, in plain digits (negative zero as "0").
void writeExactInteger(Bytes& out, const JSONValue& v) {
  char buf[24];
  std::to_chars_result end{};
  if (auto n = v.asSigned64())
    end = std::to_chars(buf, buf + sizeof buf, *n);
  else
    end = std::to_chars(buf, buf + sizeof buf, *v.asUnsigned64());
  out.insert(out.end(), buf, end.ptr);
}

template <bool EscapeSlashes = false>
void writeScalar(Bytes& out, const JSONValue& v) {
  switch (v.kind()) {
    case JSONValue::Kind::boolean:
      append(out, *v.asBool() ? "true" : "false");
      return;
    case JSONValue::Kind::number:
      if (v.isExactInteger())
        writeExactInteger(out, v);
      else
        writeCanonicalNumber(out, *v.asNumber());
      return;
    case JSONValue::Kind::string:
      writeString<EscapeSlashes>(out, *v.asString());
      return;
    default:
      append(out, "null");
  }
}

// An open container of a writer: its children in the writers' order, one
// at a time. Writers keep these on an explicit stack, so a value nested
// however deep never exhausts the machine stack.
class Open {
 public:
  explicit Open(const JSONValue& v) : list_(v.asArray()), object_(v.asObject()) {
    if (object_ && !object_->inWriterOrder()) order_ = object_->sortedMembers();
  }
  bool isObject() const { return object_ != nullptr; }
  bool first() const { return next_ == 1; }
  // The next child, with its key for an object's member; nullptr at the end.
  const JSONValue* next(const std::string*& key) {
    if (list_) return next_ < list_->size() ? &(*list_)[next_++] : nullptr;
    if (next_ >= object_->size()) return nullptr;
    const JSONObject::Member& m = order_.empty() ? object_->members()[next_] : *order_[next_];
    ++next_;
    key = &m.key;
    return &m.value;
  }

 private:
  const JSONArray* list_;
  const JSONObject* object_;
  std::vector<const JSONObject::Member*> order_;
  std::size_t next_ = 0;
};

bool isEmptyContainer(const JSONValue& v) {
  if (const JSONArray* list = v.asArray()) return list->empty();
  if (const JSONObject* object = v.asObject()) return object->empty();
  return false;
}

template <bool EscapeSlashes = false>
void writeCanonical(Bytes& out, const JSONValue& root) {
  std::vector<Open> stack;
  const JSONValue* v = &root;
  for (;;) {
    if (v->kind() == JSONValue::Kind::array || v->kind() == JSONValue::Kind::object) {
      out.push_back(v->asArray() ? '[' : '{');
      stack.emplace_back(*v);
    } else {
      writeScalar<EscapeSlashes>(out, *v);
    }
    for (v = nullptr; !v && !stack.empty();) {
      const std::string* key = nullptr;
      v = stack.back().next(key);
      if (!v) {
        out.push_back(stack.back().isObject() ? '}' : ']');
        stack.pop_back();
        continue;
      }
      if (!stack.back().first()) out.push_back(',');
      if (key) {
        writeString<EscapeSlashes>(out, *key);
        out.push_back(':');
      }
    }
    if (!v) return;
  }
}

void newline(Bytes& out, std::size_t level) {
  out.push_back('\n');
  out.insert(out.end(), 2 * level, ' ');
}

bool isShortNumberList(const JSONArray& list) {
  if (list.empty() || list.size() > 4) return false;
  for (const auto& e : list)
    if (e.kind() != JSONValue::Kind::number) return false;
  return true;
}

// Non-empty objects and lists one child a line, indented two spaces a
// level; short lists of numbers (points) and everything else as canonical.
bool opensOnLines(const JSONValue& v) {
  if (isEmptyContainer(v)) return false;
  if (v.asObject()) return true;
  const JSONArray* list = v.asArray();
  return list && !isShortNumberList(*list);
}

void writePretty(Bytes& out, const JSONValue& root) {
  std::vector<Open> stack;
  const JSONValue* v = &root;
  for (;;) {
    if (opensOnLines(*v)) {
      out.push_back(v->asArray() ? '[' : '{');
      stack.emplace_back(*v);
    } else {
      writeCanonical(out, *v);
    }
    for (v = nullptr; !v && !stack.empty();) {
      const std::string* key = nullptr;
      v = stack.back().next(key);
      if (!v) {
        bool object = stack.back().isObject();
        stack.pop_back();
        newline(out, stack.size());
        out.push_back(object ? '}' : ']');
        continue;
      }
      if (!stack.back().first()) out.push_back(',');
      newline(out, stack.size());
      if (key) {
        writeString(out, *key);
        append(out, ": ");
      }
    }
    if (!v) return;
  }
}

}  // namespace

std::string JSONValue::canonicalNumber(double x) {
  if (!std::isfinite(x)) throw NonFiniteNumber();
  char buf[48];
  return std::string(buf, formatNumber(x, buf));
}

Bytes JSONValue::canonicalData() const {
  Bytes out;
  out.reserve(4096);
  writeCanonical(out, *this);
  return out;
}

Bytes JSONValue::canonicalDataEscapingSlashes() const {
  Bytes out;
  out.reserve(1024);
  writeCanonical<true>(out, *this);
  return out;
}

std::string JSONValue::canonicalText() const {
  Bytes bytes = canonicalData();
  return std::string(bytes.begin(), bytes.end());
}

Bytes JSONValue::prettyData() const {
  Bytes out;
  out.reserve(4096);
  writePretty(out, *this);
  out.push_back('\n');
  return out;
}

}  // namespace tavik
