#include "Tavik_Zaza/Check/MapDetails.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "TavikCore/Community/MapText.h"
#include "TavikCore/Container/MapWad.h"
#include "Tavik_Zaza/Check/CheckJSON.h"
#include "Tavik_Zaza/Check/ReviewText.h"
#include "Tavik_Zaza/Settings/StudioSettings.h"

namespace tavik {

namespace {

constexpr std::array<std::string_view, 6> fieldNames = {"name",    "blurb",   "author",
                                                        "version", "license", "credits"};

const std::string* stringMember(const JSONObject& object, std::string_view name) {
  const JSONValue* member = object.find(name);
  return member ? member->asString() : nullptr;
}

// A version number cut toward zero. One that is not finite or lies outside
// the 64-bit range reads as no number at all (empty, which the form's check
// calls out), never through an out-of-range cast.
std::string versionText(double number) {
  constexpr double top = 9223372036854775808.0;  // 2^63
  double cut = std::trunc(number);
  if (!std::isfinite(cut) || cut >= top || cut < -top) return {};
  return std::to_string(static_cast<std::int64_t>(cut));
}

std::optional<std::string> sentence(std::optional<std::string> problem) {
  if (!problem) return std::nullopt;
  return ReviewText::sentence(*problem);
}

}  // namespace

std::string_view MapDetails::rawValue(Field field) {
  return fieldNames[static_cast<std::size_t>(field)];
}

std::optional<MapDetails::Field> MapDetails::fieldFromRaw(std::string_view raw) {
  for (std::size_t i = 0; i < fieldNames.size(); ++i)
    if (fieldNames[i] == raw) return fields[i];
  return std::nullopt;
}

std::optional<std::int64_t> MapDetails::wholeNumber(std::string_view text) {
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return std::nullopt;
  }
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string MapDetails::read(Field field, const JSONValue& tree) {
  const JSONObject* object = tree.asObject();
  if (!object) return {};
  if (field == Field::author) {
    const JSONValue* author = object->find("author");
    const JSONObject* fields = author ? author->asObject() : nullptr;
    const std::string* name = fields ? stringMember(*fields, "name") : nullptr;
    return name ? *name : std::string();
  }
  if (field == Field::version) {
    const JSONValue* version = object->find("version");
    const double* number = version ? version->asNumber() : nullptr;
    return number ? versionText(*number) : std::string();
  }
  const std::string* text = stringMember(*object, rawValue(field));
  return text ? *text : std::string();
}

std::optional<std::string> MapDetails::problem(Field field, const std::string& text) {
  switch (field) {
    case Field::name:
      return sentence(MapText::problem(text, MapText::Kind::title));
    case Field::blurb:
      return sentence(MapText::problem(text, MapText::Kind::blurb));
    case Field::author:
      if (text.empty()) return "Can't be empty";
      return sentence(StudioSettings::authorNameProblem(text));
    case Field::version: {
      auto number = wholeNumber(text);
      if (!number) return "A whole number, 1 or more";
      if (*number < 1) return "Starts at 1";
      return std::nullopt;
    }
    case Field::license:
    case Field::credits:
      if (text.empty()) return std::nullopt;
      return sentence(MapText::problem(text, MapText::Kind::credits));
  }
  return std::nullopt;
}

JSONValue MapDetails::setting(Field field, const std::string& text, const JSONValue& tree) {
  const JSONObject* object = tree.asObject();
  if (!object) return tree;
  JSONObject out = *object;
  switch (field) {
    case Field::name:
    case Field::blurb:
      out.set(std::string(rawValue(field)), JSONValue::string(text));
      break;
    case Field::license:
    case Field::credits:
      if (text.empty()) {
        std::vector<JSONObject::Member> kept;
        for (const auto& member : out.members())
          if (member.key != rawValue(field)) kept.push_back(member);
        out = JSONObject(std::move(kept));
      } else {
        out.set(std::string(rawValue(field)), JSONValue::string(text));
      }
      break;
    case Field::author: {
      const JSONValue* old = object->find("author");
      JSONObject author = old && old->asObject() ? *old->asObject() : JSONObject();
      author.set("name", JSONValue::string(text));
      out.set("author", JSONValue::object(std::move(author)));
      break;
    }
    case Field::version:
      out.set("version", JSONValue::number(static_cast<double>(wholeNumber(text).value_or(1))));
      break;
  }
  return JSONValue::object(std::move(out));
}

std::optional<Bytes> MapDetails::changed(Field field, const std::string& text, const FileSet& files) {
  auto tree = CheckJSON::parse(files, MapWad::mapEntry);
  if (!tree) return std::nullopt;
  if (read(field, *tree) == text) return std::nullopt;
  return setting(field, text, *tree).prettyData();
}

}  // namespace tavik
