#pragma once
// Finds every text in a map's JSON files that riders can read, names its
// place in an author's words and judges it. Pure functions over values.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TavikFoundation/JSON/JSONValue.h"
#include "Tavik_Zaza/Check/ReviewText.h"
#include "Tavik_Zaza/Project/MapFiles.h"

namespace tavik {

struct TextReview {
  // One step of a path into a JSON document: an object member or an array element.
  struct Step {
    enum class Kind { key, index };
    Kind kind = Kind::key;
    std::string key;
    std::size_t index = 0;

    static Step member(std::string key) { return {Kind::key, std::move(key), 0}; }
    static Step element(std::size_t index) { return {Kind::index, {}, index}; }
    bool isKey() const { return kind == Kind::key; }
    bool isKey(std::string_view name) const { return kind == Kind::key && key == name; }
    friend bool operator==(const Step&, const Step&) = default;
  };
  using Steps = std::vector<Step>;
  using Visit = std::function<void(const Steps&, const std::string&)>;
  // Builds the text at hand from its group, label and kind.
  using Make = std::function<ReviewText(std::string group, std::string label, ReviewText::Kind kind)>;

  // Member names whose string values are always reviewed.
  static constexpr std::array<std::string_view, 13> textKeys = {
      "name", "blurb",   "bio",     "title", "subtitle", "text", "sub",
      "here", "credits", "license", "names", "shops",    "area"};
  static bool isTextKey(std::string_view key);

  // Every text of the map's JSON files, file by file in path order.
  // `ownName` lets the maker's own maps name their author as a reserved name.
  static std::vector<ReviewText> texts(const FileSet& files, bool ownName);

  // Calls `visit` for every string of the value, and for every member name of
  // an object reached through a member "areas" (a street name, at the path
  // of the member followed by the key "(street)"). Members in name order.
  static void walk(const JSONValue& value, Steps& steps, const Visit& visit);

  static std::optional<ReviewText> classify(const std::string& file, const Steps& steps,
                                            const std::string& text, const JSONValue& root);
  // The fixed places of map.json.
  static std::optional<ReviewText> mapText(const Steps& steps, const std::string& key, const JSONValue& root,
                                           const Make& make);
  static ReviewText::Kind kindOf(std::string_view file, std::string_view key);
  static std::string label(std::string_view file, const Steps& steps, std::string_view key);
  static std::string groupName(std::string_view file);
  static bool isChainName(const Steps& steps);
  // routes[0].legs[2].name
  static std::string pathString(const Steps& steps);
  static const JSONValue* value(const JSONValue& root, const Steps& steps);
};

}  // namespace tavik
