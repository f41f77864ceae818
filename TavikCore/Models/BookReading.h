#pragma once
// Steps every strict book reader takes: parse under the book's limits, and
// refuse the first key that nothing read.
#include <string>

#include "TavikFoundation/JSON/JSONFields.h"
#include "TavikCore/Model/MapIssue.h"

namespace tavik {

// A parse fault becomes a MapDecodeError of the whole book.
inline JSONValue parseBook(ByteView data, const JSONValue::ParseLimits& limits) {
  try {
    return JSONValue::parse(data, limits);
  } catch (const JSONParseError& e) {
    throw MapDecodeError("", e.description());
  }
}

// Throws at the first unread key, in ascending order.
inline void refuseUnknownKeys(const JSONFields& fields, const std::string& message) {
  auto unknown = fields.unknownKeys();
  if (!unknown.empty()) throw MapDecodeError(fields.at(unknown.front()), message);
}

// The one issue of a book that doesn't read: at the file, or at the file and
// the JSON path inside it.
inline MapIssue readingIssue(const std::string& file, const MapDecodeError& e) {
  return MapIssue::error(e.path.empty() ? file : file + " " + e.path, e.message);
}

}  // namespace tavik
