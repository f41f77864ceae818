#pragma once
// The frame of the base library's books and of crowds.json: a top object with
// one required key holding entries by name. Other top-level keys are refused
// before any entry is read.
#include <map>
#include <string>
#include <string_view>

#include "TavikCore/Books/BookKit.h"

namespace tavik::keyed {

// Reads `key` of the file's top object with `entry(value, "<key>.<name>")`.
template <class Entry>
std::map<std::string, Entry> read(const BookFile& file, ByteView data, std::string_view key,
                                  std::string_view notObject,
                                  Entry (*entry)(const JSONValue&, const std::string&)) {
  const JSONValue root = file.parse(data);
  JSONFields top(root, "");
  const JSONObject* entries = book::keyed(top, key, notObject, {}, true);
  refuseUnknownKeys(top, "isn't a field of " + std::string(file.name));
  std::map<std::string, Entry> out;
  book::eachEntry(*entries, std::string(key),
                  [&](const std::string& name, const JSONValue& v, const std::string& path) {
                    out.emplace(name, entry(v, path));
                  });
  return out;
}

}  // namespace tavik::keyed
