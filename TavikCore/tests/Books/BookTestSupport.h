#pragma once
// Helpers shared by the book reader tests.
#include <gtest/gtest.h>

#include <string>

#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikFoundation/JSON/MapDecodeError.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

// One refusal a reader must give: the file, then where and what.
struct Refusal {
  std::string json;
  std::string path;
  std::string message;
};

// Runs `read` over each case and checks the path and message of its error.
template <class Read>
void expectRefusals(Read&& read, const std::vector<Refusal>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      read(asBytes(c.json));
      ADD_FAILURE() << "expected " << c.path << ": " << c.message;
    } catch (const MapDecodeError& e) {
      EXPECT_EQ(e.path, c.path);
      EXPECT_EQ(e.message, c.message);
    }
  }
}

// The object `json` with `members` ("key": value, ...) put in or replaced.
inline std::string withMembers(const std::string& json, const std::string& members) {
  JSONObject object = *JSONValue::parse(json).asObject();
  const JSONValue more = JSONValue::parse("{" + members + "}");
  for (const auto& m : more.asObject()->members()) object.set(m.key, m.value);
  return JSONValue::object(object).canonicalText();
}

// `n` copies of `element`, comma separated.
inline std::string repeated(const std::string& element, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += (i ? ", " : "") + element;
  return out;
}

// `n` members "<prefix><i>": <value>, comma separated, for objects with many keys.
inline std::string numberedMembers(const std::string& prefix, int n, const std::string& value) {
  std::string out;
  for (int i = 0; i < n; ++i) out += (i ? ", \"" : "\"") + prefix + std::to_string(i) + "\": " + value;
  return out;
}

// Reads `json` with the book's strict reader.
template <class Book>
Book readBook(const std::string& json) {
  return Book::read(asBytes(json));
}

// The refusals of the book's strict reader.
template <class Book>
void expectBookRefusals(const std::vector<Refusal>& cases) {
  expectRefusals([](ByteView data) { Book::read(data); }, cases);
}

// `json` followed by spaces up to `size` bytes.
inline std::string paddedTo(std::string json, std::size_t size) {
  json.resize(size, ' ');
  return json;
}

}  // namespace tavik
