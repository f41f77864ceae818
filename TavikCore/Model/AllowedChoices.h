#pragma once
// A field that names some of a fixed set of choices, as the times of day and
// weathers of a map's routes and of its theme are given.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TavikFoundation/JSON/JSONFields.h"
#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {

struct AllowedChoices {
  // Reads the field: absent, null or "any" give the empty list (any value);
  // one text gives one value; a list of texts gives its values in order
  // without repeats. `make` turns a text into a value or nothing; `choices` is
  // the text quoted in the messages.
  template <class Make>
  static auto read(JSONFields& fields, std::string_view key, Make&& make, std::string_view choices)
      -> std::vector<typename decltype(make(std::string_view()))::value_type>;

  static MapDecodeError notAChoice(const std::string& path, std::string_view text, std::string_view choices) {
    return MapDecodeError(path, "\u201C" + std::string(text) + "\u201D isn't " + std::string(choices));
  }
};

template <class Make>
auto AllowedChoices::read(JSONFields& fields, std::string_view key, Make&& make, std::string_view choices)
    -> std::vector<typename decltype(make(std::string_view()))::value_type> {
  using Value = typename decltype(make(std::string_view()))::value_type;
  const std::string path = fields.at(key);
  const JSONValue* value = fields.find(key);
  if (!value) return {};
  if (const std::string* text = value->asString()) {
    if (*text == "any") return {};
    if (auto one = make(*text)) return {*one};
    throw notAChoice(path, *text, choices);
  }
  const JSONArray& elements = JSONValue::array(*value, path);
  std::vector<std::string> texts;
  texts.reserve(elements.size());
  for (std::size_t i = 0; i < elements.size(); ++i)
    texts.push_back(JSONValue::string(elements[i], JSONValue::elementPath(path, i)));
  std::vector<Value> out;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    auto made = make(texts[i]);
    if (!made) throw notAChoice(JSONValue::elementPath(path, i), texts[i], choices);
    if (std::find(out.begin(), out.end(), *made) == out.end()) out.push_back(*made);
  }
  if (out.empty()) throw MapDecodeError(path, "lists none (leave it out, or say \"any\")");
  return out;
}

}  // namespace tavik
