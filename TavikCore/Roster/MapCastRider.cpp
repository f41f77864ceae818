#include "TavikCore/Roster/MapCastRider.h"

#include <algorithm>

#include "TavikCore/Community/MapText.h"
#include "TavikCore/Community/NameRules.h"
#include "TavikCore/Theme/FieldHash.h"
#include "TavikCore/Theme/MapBookReading.h"
#include "TavikCore/Theme/ThemeFields.h"
#include "TavikCore/Theme/ThemeReading.h"
#include "TavikFoundation/Text/TextFold.h"
#include "TavikFoundation/Text/Unicode.h"

namespace tavik {

namespace {

using B = MapBookReading;

template <std::size_t N>
bool isOneOf(const std::array<std::string_view, N>& names, std::string_view text) {
  return std::find(names.begin(), names.end(), text) != names.end();
}

std::string specialtySpellings() {
  std::vector<std::string_view> names;
  for (const auto& [spelling, specialty] : MapCastRider::specialties) names.push_back(spelling);
  std::sort(names.begin(), names.end());
  std::string out;
  for (auto name : names) out += (out.empty() ? "" : ", ") + std::string(name);
  return out;
}

std::string charactersAtMost(int most, std::size_t count) {
  return std::to_string(most) + " characters at most (this is " + std::to_string(count) + ")";
}

const std::string placeholderList = "({user}, {gap}, {grade}, {len}, {cad}, {left})";

// The line with each placeholder written as "X"; or the fault of its braces.
std::pair<std::string, std::optional<std::string>> filled(std::string_view line) {
  std::string out;
  std::size_t i = 0;
  while (i < line.size()) {
    const std::size_t open = line.find('{', i);
    if (open == std::string_view::npos) {
      out.append(line.substr(i));
      break;
    }
    out.append(line.substr(i, open - i));
    const std::size_t close = line.find('}', open + 1);
    if (close == std::string_view::npos) return {out, "a \u201C{\u201D with no \u201C}\u201D"};
    const std::string_view inner = line.substr(open + 1, close - open - 1);
    if (!isOneOf(MapCastRider::placeholders, inner))
      return {out, "{" + std::string(inner) + "} isn't something a line can fill in " + placeholderList};
    out.push_back('X');
    i = close + 1;
  }
  return {out, std::nullopt};
}

std::string withoutPlaceholders(std::string_view line) {
  std::string out(line);
  for (auto name : MapCastRider::placeholders) {
    const std::string written = "{" + std::string(name) + "}";
    for (auto at = out.find(written); at != std::string::npos; at = out.find(written, at))
      out.erase(at, written.size());
  }
  return out;
}

struct CastReader {
  const MapCastRider::SkinIDs& skins;
  std::set<std::string, std::less<>> ids;
  std::vector<MapIssue>& issues;

  static const std::string file;

  MapCastRider rider(const JSONValue& element, const std::string& path) {
    JSONFields f(element, path);
    MapCastRider r;
    r.id = f.string("id");
    if (!MapText::isIdentifier(r.id))
      throw MapDecodeError(f.at("id"),
                           B::quoted(r.id) + " isn't allowed: 2\u201340 of a\u2013z, 0\u20139 and hyphens");
    if (!ids.insert(r.id).second)
      throw MapDecodeError(f.at("id"), B::quoted(r.id) + " is used by two riders");
    r.name = f.string("name");
    if (auto problem = MapCastRider::riderNameProblem(r.name)) throw MapDecodeError(f.at("name"), *problem);
    r.emoji = emoji(f);
    r.specialty = specialty(f);
    r.personality = personality(f);
    r.skin = f.optString("skin");
    if (r.skin && !skins.contains(*r.skin))
      throw MapDecodeError(f.at("skin"),
                           B::quoted(*r.skin) + " isn't in skins/ (skins/" + *r.skin + ".json)");
    r.strength = ThemeFields::ranged(f, "strength", 0.8, 1.2).value_or(1);
    r.aggression = ThemeFields::ranged(f, "aggression", 0, 1).value_or(0.5);
    r.chattiness = ThemeFields::ranged(f, "chattiness", 0, 1).value_or(0.5);
    r.bio = bio(f);
    r.lines = lines(f);
    B::warnUnknown(f, file, issues);
    return r;
  }

  static std::string emoji(JSONFields& f) {
    std::string text = f.string("emoji");
    if (!MapCastRider::isEmoji(text))
      throw MapDecodeError(f.at("emoji"), B::quoted(text) + " isn't one emoji");
    if (MapCastRider::isRude(text))
      throw MapDecodeError(f.at("emoji"), B::quoted(text) + " isn't an emoji a rider can have");
    return text;
  }

  static Specialty specialty(JSONFields& f) {
    const std::string text = f.string("specialty");
    for (const auto& [spelling, specialty] : MapCastRider::specialties)
      if (spelling == text) return specialty;
    throw MapDecodeError(f.at("specialty"), B::quoted(text) + " isn't one of " + specialtySpellings());
  }

  static Personality personality(JSONFields& f) {
    const std::string text = f.string("personality");
    if (auto personality = fromRawValue<Personality>(text)) return *personality;
    throw MapDecodeError(
        f.at("personality"),
        B::quoted(text) +
            " isn't one of roaster, friendly, hype, coach, deadpan, rival, chaotic, philosopher");
  }

  static std::string bio(JSONFields& f) {
    std::string text = f.optString("bio").value_or("");
    if (auto problem = MapText::problem(text, MapText::Kind::blurb))
      throw MapDecodeError(f.at("bio"), *problem);
    const std::size_t count = unicode::graphemeCount(text);
    if (count > static_cast<std::size_t>(MapCastRider::bioLength))
      throw MapDecodeError(f.at("bio"), charactersAtMost(MapCastRider::bioLength, count));
    return text;
  }

  std::map<std::string, std::vector<std::string>> lines(JSONFields& f) {
    std::map<std::string, std::vector<std::string>> out;
    const JSONValue* value = f.find("lines");
    if (!value) return out;
    const std::string path = f.at("lines");
    const JSONObject* events = value->asObject();
    if (!events) throw MapDecodeError(path, "expected an object of events, each a list of lines");
    if (events->size() > static_cast<std::size_t>(MapCastRider::maxEvents))
      throw MapDecodeError(path, "too many events");
    for (const auto* member : ThemeReading::membersByKey(*events)) {
      const std::string at = path + "." + member->key;
      auto texts = eventLines(member->value, at);
      if (isOneOf(MapCastRider::events, member->key))
        out[member->key] = checked(std::move(texts), at);
      else
        issues.push_back(
            MapIssue::warning(file + " " + at, "isn't an event this version knows; its lines are ignored"));
    }
    return out;
  }

  static std::vector<std::string> checked(std::vector<std::string> texts, const std::string& at) {
    if (texts.size() > static_cast<std::size_t>(MapCastRider::linesPerEvent))
      throw MapDecodeError(at, "at most " + std::to_string(MapCastRider::linesPerEvent) + " lines an event");
    for (std::size_t j = 0; j < texts.size(); ++j)
      if (auto problem = MapCastRider::lineProblem(texts[j]))
        throw MapDecodeError(JSONValue::elementPath(at, j), *problem);
    return texts;
  }

  // Every element must be a string, whether the event is known or not.
  static std::vector<std::string> eventLines(const JSONValue& value, const std::string& at) {
    const JSONArray& list = JSONValue::array(value, at);
    std::vector<std::string> texts;
    texts.reserve(list.size());
    for (std::size_t j = 0; j < list.size(); ++j)
      texts.push_back(JSONValue::string(list[j], JSONValue::elementPath(at, j)));
    return texts;
  }
};

const std::string CastReader::file = "cast.json";

}  // namespace

MapCastRider::ReadResult MapCastRider::read(ByteView bytes, const SkinIDs& skins,
                                            const MapWadLimits& limits) {
  ReadResult result;
  auto riders =
      B::read(bytes, CastReader::file, limits.castBytes, parseLimits, result.issues, [&](JSONFields& fields) {
        CastReader reader{skins, {}, result.issues};
        const std::string path = fields.at("riders");
        const JSONArray& list = JSONValue::array(fields.need("riders"), path);
        std::vector<MapCastRider> out;
        for (std::size_t i = 0; i < list.size(); ++i)
          out.push_back(reader.rider(list[i], JSONValue::elementPath(path, i)));
        if (out.size() > static_cast<std::size_t>(limits.castRiders))
          throw MapDecodeError(path, "at most " + std::to_string(limits.castRiders) + " riders; this has " +
                                         std::to_string(out.size()));
        return out;
      });
  if (riders) result.riders = std::move(*riders);
  return result;
}

std::optional<std::string> MapCastRider::riderNameProblem(std::string_view name) {
  const auto problem = NameRules::check(name);
  if (!problem) return std::nullopt;
  if (*problem == NameRules::Problem::offensive && !MapText::isOffensive(name, true)) return std::nullopt;
  return NameRules::message(*problem);
}

bool MapCastRider::isEmoji(std::string_view text) {
  if (unicode::graphemeCount(text) != 1) return false;
  const std::u32string scalars = TextFold::scalars(text);
  if (scalars.front() < 0x80 || scalars.size() > 16) return false;
  return std::all_of(scalars.begin(), scalars.end(), [](char32_t c) {
    return TextFold::isEmoji(c) || c == 0x200D || c == 0xFE0F || (c >= 0xE0020 && c <= 0xE007F);
  });
}

bool MapCastRider::isRude(std::string_view text) {
  const std::u32string scalars = TextFold::scalars(text);
  return std::any_of(scalars.begin(), scalars.end(), [](char32_t c) {
    return std::find(rudeEmoji.begin(), rudeEmoji.end(), c) != rudeEmoji.end();
  });
}

std::optional<std::string> MapCastRider::lineProblem(std::string_view line) {
  if (line.empty()) return "can't be empty";
  const std::size_t count = unicode::graphemeCount(line);
  if (count > static_cast<std::size_t>(lineLength)) return charactersAtMost(lineLength, count);
  const auto [copy, braces] = filled(line);
  if (braces) return braces;
  if (copy.find('}') != std::string::npos) return "a \u201C}\u201D with no \u201C{\u201D";
  if (auto problem = MapText::problem(copy, MapText::Kind::blurb)) return problem;
  if (MapText::isOffensive(withoutPlaceholders(line), false)) return "has a word Tavik doesn't allow";
  return std::nullopt;
}

std::size_t MapCastRiderHash::operator()(const MapCastRider& r) const {
  return FieldHash()(r.id, r.name, r.emoji, r.skin, r.specialty, r.personality, r.strength, r.aggression,
                     r.chattiness, r.bio, r.lines)
      .seed;
}

}  // namespace tavik
