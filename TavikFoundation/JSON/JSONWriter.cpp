// The canonical writer (RFC 8785: no white space, keys in UTF-16 order,
// ECMAScript number form) and the pretty writer for files people edit.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

namespace {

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

void append(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

void writeString(Bytes& out, std::string_view text) {
  static constexpr char digits[] = "0123456789abcdef";
  out.push_back('"');
  std::size_t run = 0;  // bytes copied in one go between escapes
  const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t c = s[i];
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.insert(out.end(), s + run, s + i);
    run = i + 1;
    out.push_back('\\');
    switch (c) {
      case '"': out.push_back('"'); break;
      case '\\': out.push_back('\\'); break;
      case 0x08: out.push_back('b'); break;
      case 0x09: out.push_back('t'); break;
      case 0x0A: out.push_back('n'); break;
      case 0x0C: out.push_back('f'); break;
      case 0x0D: out.push_back('r'); break;
      default:
        append(out, "u00");
        out.push_back(static_cast<std::uint8_t>(digits[c >> 4]));
        out.push_back(static_cast<std::uint8_t>(digits[c & 0xF]));
    }
  }
  out.insert(out.end(), s + run, s + text.size());
  out.push_back('"');
}

void writeCanonical(Bytes& out, const JSONValue& v);

void writeCanonicalNumber(Bytes& out, double x) {
  char buf[48];
  out.insert(out.end(), buf, buf + formatNumber(x, buf));
}

void writeCanonical(Bytes& out, const JSONValue& v) {
  switch (v.kind()) {
    case JSONValue::Kind::null: append(out, "null"); return;
    case JSONValue::Kind::boolean: append(out, *v.asBool() ? "true" : "false"); return;
    case JSONValue::Kind::number: writeCanonicalNumber(out, *v.asNumber()); return;
    case JSONValue::Kind::string: writeString(out, *v.asString()); return;
    case JSONValue::Kind::array: {
      out.push_back('[');
      bool first = true;
      for (const auto& e : *v.asArray()) {
        if (!first) out.push_back(',');
        first = false;
        writeCanonical(out, e);
      }
      out.push_back(']');
      return;
    }
    case JSONValue::Kind::object: {
      out.push_back('{');
      bool first = true;
      v.asObject()->forEachSorted([&](const JSONObject::Member& m) {
        if (!first) out.push_back(',');
        first = false;
        writeString(out, m.key);
        out.push_back(':');
        writeCanonical(out, m.value);
      });
      out.push_back('}');
      return;
    }
  }
}

void newline(Bytes& out, int level) {
  out.push_back('\n');
  out.insert(out.end(), static_cast<std::size_t>(2 * level), ' ');
}

bool isShortNumberList(const JSONArray& list) {
  if (list.empty() || list.size() > 4) return false;
  for (const auto& e : list)
    if (e.kind() != JSONValue::Kind::number) return false;
  return true;
}

void writePretty(Bytes& out, const JSONValue& v, int level) {
  if (const JSONObject* object = v.asObject(); object && !object->empty()) {
    out.push_back('{');
    bool first = true;
    object->forEachSorted([&](const JSONObject::Member& m) {
      if (!first) out.push_back(',');
      first = false;
      newline(out, level + 1);
      writeString(out, m.key);
      append(out, ": ");
      writePretty(out, m.value, level + 1);
    });
    newline(out, level);
    out.push_back('}');
    return;
  }
  if (const JSONArray* list = v.asArray(); list && !list->empty() && !isShortNumberList(*list)) {
    out.push_back('[');
    bool first = true;
    for (const auto& e : *list) {
      if (!first) out.push_back(',');
      first = false;
      newline(out, level + 1);
      writePretty(out, e, level + 1);
    }
    newline(out, level);
    out.push_back(']');
    return;
  }
  writeCanonical(out, v);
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

std::string JSONValue::canonicalText() const {
  Bytes bytes = canonicalData();
  return std::string(bytes.begin(), bytes.end());
}

Bytes JSONValue::prettyData() const {
  Bytes out;
  out.reserve(4096);
  writePretty(out, *this, 0);
  out.push_back('\n');
  return out;
}

}  // namespace tavik
