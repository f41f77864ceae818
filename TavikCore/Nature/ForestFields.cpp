#include "TavikCore/Nature/ForestFields.h"

#include "TavikCore/Books/BookKit.h"
#include "TavikCore/Models/QuotedName.h"

namespace tavik {

namespace {

using book::fail;

const std::string malformedPick = "expected [\"plant\", weight]";

}  // namespace

float ForestFields::number(std::string_view key, double low, double high) {
  fields_.need(key);
  return *optNumber(key, low, high);
}

float ForestFields::number(std::string_view key, double low, double high, float fallback) {
  return optNumber(key, low, high).value_or(fallback);
}

std::optional<float> ForestFields::optNumber(std::string_view key, double low, double high) {
  const auto n = book::optNumber(fields_, key, low, high, book::rangeMessage(key, low, high));
  if (!n) return std::nullopt;
  return static_cast<float>(*n);
}

std::int64_t ForestFields::whole(std::string_view key, std::int64_t low, std::int64_t high,
                                 std::int64_t fallback) {
  return book::integer(fields_, key, fallback, low, high,
                       book::rangeMessage(key, static_cast<double>(low), static_cast<double>(high)));
}

ForestFields::Range ForestFields::range(std::string_view key, double low, double high,
                                        std::optional<Range> fallback) {
  const JSONValue* v = fallback ? fields_.find(key) : &fields_.need(key);
  if (!v) return *fallback;
  const std::string message = std::string(key) + " is [least, most], within " +
                              JSONValue::canonicalNumber(low) + "\u2013" + JSONValue::canonicalNumber(high);
  const JSONArray* list = v->asArray();
  if (!list || list->size() != 2) fail(at(key), message);
  const double* a = (*list)[0].asNumber();
  const double* b = (*list)[1].asNumber();
  if (!a || !b || !(*a <= *b) || !book::inRange(*a, low, high) || !book::inRange(*b, low, high))
    fail(at(key), message);
  return {static_cast<float>(*a), static_cast<float>(*b)};
}

const std::string& ForestFields::known(const std::string& name, const std::string& path) const {
  if (!plants_.contains(name)) fail(path, quotedName(name) + " isn't one of plants");
  return name;
}

ForestFields::Pick ForestFields::pick(const JSONValue& element, const std::string& path,
                                      bool weightFirst) const {
  const JSONArray& pair = JSONValue::array(element, path);
  const std::string* name = pair.size() == 2 ? pair[0].asString() : nullptr;
  const double* weight = pair.size() == 2 ? pair[1].asNumber() : nullptr;
  if (!name || !weight) fail(path, malformedPick);
  const bool weighs = *weight > 0 && *weight <= 1000;
  if (weightFirst && !weighs) fail(path, malformedPick);
  known(*name, path);
  if (!weighs) fail(path, "a weight is over 0, at most 1,000");
  return {*name, static_cast<float>(*weight)};
}

std::vector<ForestFields::Pick> ForestFields::pickList(std::string_view key, bool optional,
                                                       bool weightFirst) {
  const book::Count count{optional ? 0u : 1u, 32, "1\u201332 plants"};
  return book::countedList(
      fields_, key, count,
      [&](const JSONValue& element, const std::string& path) { return pick(element, path, weightFirst); },
      !optional);
}

std::vector<ForestFields::Pick> ForestFields::picks(std::string_view key, bool optional) {
  return pickList(key, optional, false);
}

std::vector<ForestFields::Pick> ForestFields::meadowPicks(std::string_view key) {
  return pickList(key, false, true);
}

std::string ForestFields::plant(std::string_view key) {
  const std::string name = JSONValue::string(fields_.need(key), at(key));
  return known(name, at(key));
}

std::vector<ForestFields::Palette> ForestFields::palettes() {
  auto colour = [](const JSONValue& value, const std::string& path) {
    const std::string* text = value.asString();
    if (!text) fail(path, std::string(book::colourMessage));
    return book::colour(*text, path);
  };
  auto palette = [&](const JSONValue& value, const std::string& path) {
    auto colours = JSONValue::list(value, path, colour);
    if (colours.empty() || colours.size() > 16) fail(path, "1\u201316 colours a palette");
    return colours;
  };
  return book::countedList(fields_, "palettes", {1, 32, "1\u201332 palettes"}, palette, true);
}

ForestFields ForestFields::object(std::string_view key) {
  return ForestFields(fields_.need(key), at(key), plants_);
}

std::optional<ForestFields> ForestFields::optObject(std::string_view key) {
  const JSONValue* v = fields_.find(key);
  if (!v) return std::nullopt;
  return ForestFields(*v, at(key), plants_);
}

void ForestFields::done(std::string_view keys) const {
  refuseUnknownKeys(fields_, "isn't one of its fields (" + std::string(keys) + ")");
}

}  // namespace tavik
