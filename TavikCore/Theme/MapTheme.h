#pragma once
// A map's look. For now it holds the choice-list read that routes and the
// theme share; the theme's own record joins it when the theme file is read.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TavikCore/JSON/JSONFields.h"

namespace tavik {

struct MapTheme {
  // Reads a field that names some of a fixed set of choices: absent, null or
  // "any" give the empty list (any value); one text gives one value; a list
  // of texts gives its values in order without repeats. `make` turns a text
  // into a value or nothing; `choices` is the text quoted in the messages.
  template <class Make>
  static auto allowed(JSONFields& fields, std::string_view key, Make&& make, std::string_view choices)
      -> std::vector<typename decltype(make(std::string_view()))::value_type>;

 private:
  static MapDecodeError notAChoice(const std::string& path, std::string_view text, std::string_view choices);
};

template <class Make>
auto MapTheme::allowed(JSONFields& fields, std::string_view key, Make&& make, std::string_view choices)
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
