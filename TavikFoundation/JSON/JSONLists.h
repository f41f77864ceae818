#pragma once
// Lists of records read from and written to JSON, one reader or writer per
// element; a reader gets each element's path for its error messages.
#include <string>
#include <utility>
#include <vector>

#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

template <class T, class Read>
std::vector<T> listOf(const JSONValue& json, const std::string& path, Read&& read) {
  std::vector<T> out;
  const auto& items = JSONValue::array(json, path);
  for (std::size_t i = 0; i < items.size(); ++i)
    out.push_back(read(items[i], JSONValue::elementPath(path, i)));
  return out;
}

template <class T, class Write>
JSONValue listJSON(const std::vector<T>& items, Write&& write) {
  JSONArray out;
  for (const auto& item : items) out.push_back(write(item));
  return JSONValue::array(std::move(out));
}

}  // namespace tavik
