// The canonical writer (RFC 8785: no white space, keys in UTF-16 order,
// ECMAScript number form) and the pretty writer for files people edit.
#include <charconv>
#include <cmath>
#include <cstring>

#include "TavikCore/JSON/JSONValue.h"

namespace tavik {

namespace {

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
  if (x == 0) {
    out.push_back('0');
    return;
  }
  if (std::fabs(x) < 1e15 && x == std::trunc(x)) {
    char buf[24];
    auto end = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(x)).ptr;
    out.insert(out.end(), buf, end);
    return;
  }
  append(out, JSONValue::canonicalNumber(x));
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
      for (const auto* m : v.asObject()->sortedMembers()) {
        if (!first) out.push_back(',');
        first = false;
        writeString(out, m->key);
        out.push_back(':');
        writeCanonical(out, m->value);
      }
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
    for (const auto* m : object->sortedMembers()) {
      if (!first) out.push_back(',');
      first = false;
      newline(out, level + 1);
      writeString(out, m->key);
      append(out, ": ");
      writePretty(out, m->value, level + 1);
    }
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
  if (x == 0) return "0";
  if (!std::isfinite(x)) throw NonFiniteNumber();
  std::string sign = x < 0 ? "-" : "";
  const double m = std::fabs(x);
  if (m < 1e15 && m == std::trunc(m)) return sign + std::to_string(static_cast<long long>(m));

  // The shortest round-trip digits, laid out in the ECMAScript form.
  char buf[40];
  auto end = std::to_chars(buf, buf + sizeof buf, m, std::chars_format::scientific).ptr;
  std::string_view sci(buf, static_cast<std::size_t>(end - buf));
  const std::size_t e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e))
    if (c != '.') digits.push_back(c);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  int exponent = 0;
  std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);
  const int k = static_cast<int>(digits.size());
  const int n = exponent + 1;  // the magnitude is 0.d1...dk x 10^n

  std::string out = sign;
  if (k <= n && n <= 21) {
    out += digits + std::string(static_cast<std::size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    out += digits.substr(0, static_cast<std::size_t>(n)) + "." + digits.substr(static_cast<std::size_t>(n));
  } else if (-6 < n && n <= 0) {
    out += "0." + std::string(static_cast<std::size_t>(-n), '0') + digits;
  } else {
    out += digits.substr(0, 1);
    if (k > 1) out += "." + digits.substr(1);
    out += n - 1 >= 0 ? "e+" : "e-";
    out += std::to_string(std::abs(n - 1));
  }
  return out;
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
