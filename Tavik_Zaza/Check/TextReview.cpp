#include "Tavik_Zaza/Check/TextReview.h"

#include <algorithm>
#include <map>

#include "TavikCore/Community/NameRules.h"
#include "TavikCore/Container/MapWad.h"
#include "Tavik_Zaza/Check/CheckJSON.h"

namespace tavik {

namespace {

using Steps = TextReview::Steps;
using Kind = ReviewText::Kind;

constexpr std::string_view streetKey = "(street)";
constexpr std::string_view castFile = "cast.json";

// The name of the last key step, index steps after it passed over.
std::string lastKey(const Steps& steps) {
  for (auto step = steps.rbegin(); step != steps.rend(); ++step)
    if (step->isKey()) return step->key;
  return {};
}

const std::string* stringMember(const JSONValue* value, std::string_view name) {
  const JSONObject* object = value ? value->asObject() : nullptr;
  const JSONValue* member = object ? object->find(name) : nullptr;
  return member ? member->asString() : nullptr;
}

std::string number(std::size_t n) {
  return std::to_string(n);
}

// Context names that say nothing an author needs beside the label.
bool isQuietContext(std::string_view name) {
  static constexpr std::array<std::string_view, 15> quiet = {
      "landmarks", "signs", "viewpoints", "picnics",  "kinds",   "board",  "movers", "timelines",
      "flocks",    "sites", "bridges",    "palettes", "squares", "crowds", "styles"};
  return std::find(quiet.begin(), quiet.end(), name) != quiet.end() || TextReview::isTextKey(name);
}

std::string_view baseLabel(std::string_view key) {
  static const std::map<std::string_view, std::string_view> labels = {{"name", "Name"},
                                                                      {"names", "Place"},
                                                                      {"title", "Title"},
                                                                      {"subtitle", "Subtitle"},
                                                                      {"text", "Sign"},
                                                                      {"sub", "Sign, second line"},
                                                                      {"here", "\u201CYou are here\u201D"},
                                                                      {"shops", "Shop"},
                                                                      {"area", "Area"},
                                                                      {"blurb", "Blurb"},
                                                                      {"credits", "Credits"},
                                                                      {"license", "Licence"},
                                                                      {"bio", "Bio"}};
  auto found = labels.find(key);
  return found == labels.end() ? key : found->second;
}

// A route's place in map.json: its labelled texts, by the path after "routes[n]".
std::optional<std::pair<std::string, Kind>> routeLabel(const Steps& rest, const std::string& key,
                                                       const JSONValue* route) {
  if (rest.size() == 1 && rest[0].isKey("name")) return std::pair{std::string("Name"), Kind::title};
  if (rest.size() == 1 && rest[0].isKey("blurb")) return std::pair{std::string("Blurb"), Kind::blurb};
  if (key != "name" || rest.empty()) return std::nullopt;
  if (rest.size() == 3 && rest[0].isKey("legs") && rest[1].kind == TextReview::Step::Kind::index &&
      rest[2].isKey("name")) {
    Steps legKind = {rest[0], rest[1], TextReview::Step::member("kind")};
    const JSONValue* kind = route ? TextReview::value(*route, legKind) : nullptr;
    bool sprint = kind && kind->asString() && *kind->asString() == "sprint";
    return std::pair{std::string(sprint ? "Sprint (leg " : "Climb (leg ") + number(rest[1].index + 1) + ")",
                     Kind::label};
  }
  if (rest[0].isKey("forks"))
    return std::pair{std::string(rest.size() == 3 ? "Fork" : "Fork climb"), Kind::label};
  if (rest[0].isKey("streets")) return std::pair{std::string("Street"), Kind::label};
  return std::pair{TextReview::pathString(rest), Kind::label};
}

std::string worldLabel(const Steps& steps) {
  static const std::map<std::string_view, std::string_view> labels = {
      {"regions", "Region"}, {"lakes", "Lake"},         {"rivers", "River"}, {"villages", "Village"},
      {"roads", "Road"},     {"landmarks", "Landmark"}, {"islets", "Islet"}, {"coasts", "Coast"}};
  for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
    if (!step->isKey()) continue;
    auto found = labels.find(step->key);
    if (found != labels.end()) return std::string(found->second);
  }
  return "Name";
}

// The cast's riders: their names, bios and lines.
std::optional<ReviewText> castText(const Steps& steps, const std::string& key, const JSONValue& root,
                                   const TextReview::Make& make) {
  if (steps.size() < 3 || !steps[0].isKey("riders") || steps[1].kind != TextReview::Step::Kind::index)
    return std::nullopt;
  const JSONValue* rider = TextReview::value(root, {steps[0], steps[1]});
  const std::string* name = stringMember(rider, "name");
  const std::string* emoji = stringMember(rider, "emoji");
  std::string group = "Cast: " + (name ? *name : "rider " + number(steps[1].index + 1)) +
                      (emoji ? " " + *emoji : std::string());
  if (steps.size() == 3 && key == "name") return make(group, "Name", Kind::riderName);
  if (steps.size() == 3 && key == "bio") return make(group, "Bio", Kind::bio);
  if (steps.size() > 3 && steps[2].isKey("lines") && steps[3].isKey())
    return make(group, "Line: " + steps[3].key, Kind::line);
  return std::nullopt;
}

// A skin's own name, in "skins/<name>.json".
std::optional<ReviewText> skinText(const std::string& file, const Steps& steps,
                                   const TextReview::Make& make) {
  if (!file.starts_with("skins/") || steps.size() != 1 || !steps[0].isKey("name")) return std::nullopt;
  std::string name = file.size() >= 6 + 5 ? file.substr(6, file.size() - 11) : std::string();
  return make("Skins", "Skin " + name, Kind::title);
}

}  // namespace

bool TextReview::isTextKey(std::string_view key) {
  return std::find(textKeys.begin(), textKeys.end(), key) != textKeys.end();
}

std::vector<ReviewText> TextReview::texts(const FileSet& files, bool ownName) {
  std::vector<ReviewText> out;
  for (const auto& [file, bytes] : files) {
    if (!file.ends_with(".json") || file == MapWad::signaturesEntry) continue;
    auto root = CheckJSON::parse(bytes);
    if (!root) continue;
    Steps steps;
    walk(*root, steps, [&](const Steps& at, const std::string& text) {
      if (auto found = classify(file, at, text, *root)) out.push_back(std::move(*found));
    });
  }
  if (!ownName) return out;
  for (auto& text : out) {
    if (text.file == MapWad::mapEntry && text.kind == Kind::riderName &&
        NameRules::check(text.text) == NameRules::Problem::reserved)
      text.verdict = ReviewText::Verdict::passes();
  }
  return out;
}

void TextReview::walk(const JSONValue& value, Steps& steps, const Visit& visit) {
  if (const std::string* text = value.asString()) {
    visit(steps, *text);
  } else if (const JSONArray* array = value.asArray()) {
    for (std::size_t i = 0; i < array->size(); ++i) {
      steps.push_back(Step::element(i));
      walk((*array)[i], steps, visit);
      steps.pop_back();
    }
  } else if (const JSONObject* object = value.asObject()) {
    bool areas = !steps.empty() && steps.back().isKey("areas");
    for (const auto& member : object->members()) {
      steps.push_back(Step::member(member.key));
      if (areas) {
        steps.push_back(Step::member(std::string(streetKey)));
        visit(steps, member.key);
        steps.pop_back();
      }
      walk(member.value, steps, visit);
      steps.pop_back();
    }
  }
}

std::optional<ReviewText> TextReview::classify(const std::string& file, const Steps& steps,
                                               const std::string& text, const JSONValue& root) {
  const std::string key = lastKey(steps);
  const std::string path = pathString(steps);
  Make make = [&](std::string group, std::string label, Kind kind) {
    return ReviewText{
        file, path, std::move(group), std::move(label), text, kind, ReviewText::judged(text, kind)};
  };
  std::optional<ReviewText> found;
  if (file == MapWad::mapEntry) {
    found = mapText(steps, key, root, make);
  } else if (file == castFile) {
    found = castText(steps, key, root, make);
  } else if (auto skin = skinText(file, steps, make)) {
    found = std::move(skin);
  } else if (isTextKey(key) || isChainName(steps) || (!steps.empty() && steps.back().isKey(streetKey))) {
    found = make(groupName(file), label(file, steps, key), kindOf(file, key));
  }
  if (found) return found;
  auto verdict = ReviewText::judged(text, Kind::data);
  if (!verdict.isRefused()) return std::nullopt;
  return ReviewText{file, path, groupName(file), path.empty() ? "Text" : path, text, Kind::data, verdict};
}

std::optional<ReviewText> TextReview::mapText(const Steps& steps, const std::string& key,
                                              const JSONValue& root, const Make& make) {
  static const std::map<std::string_view, std::pair<std::string_view, Kind>> top = {
      {"name", {"Name", Kind::title}},
      {"blurb", {"Blurb", Kind::blurb}},
      {"license", {"Licence", Kind::credits}},
      {"credits", {"Credits", Kind::credits}}};
  if (steps.size() == 1 && steps[0].isKey()) {
    auto found = top.find(steps[0].key);
    if (found != top.end()) return make("The map", std::string(found->second.first), found->second.second);
  }
  if (steps.size() == 2 && steps[0].isKey("author") && steps[1].isKey("name"))
    return make("The map", "Author", Kind::riderName);
  if (steps.size() >= 2 && steps[0].isKey("routes") && steps[1].kind == Step::Kind::index) {
    const JSONValue* route = value(root, {steps[0], steps[1]});
    const std::string* name = stringMember(route, "name");
    Steps rest(steps.begin() + 2, steps.end());
    auto labelled = routeLabel(rest, key, route);
    if (!labelled) return std::nullopt;
    return make("Route: " + (name ? *name : number(steps[1].index + 1)), labelled->first, labelled->second);
  }
  if (!steps.empty() && steps[0].isKey("world") && key == "name")
    return make("The world", worldLabel(steps), Kind::label);
  return std::nullopt;
}

ReviewText::Kind TextReview::kindOf(std::string_view file, std::string_view key) {
  if (key == "blurb") return Kind::blurb;
  if (key == "credits" || key == "license") return Kind::credits;
  if (key == "bio") return Kind::bio;
  if (key == "name" || key == "names" || key == "title")
    return file == "life.json" ? Kind::other : Kind::label;
  return Kind::other;
}

std::string TextReview::label(std::string_view, const Steps& steps, std::string_view key) {
  if (!steps.empty() && steps.back().isKey(streetKey)) return "Street";
  if (isChainName(steps)) return "Shop chain";
  std::string base(baseLabel(key));
  const std::string* context = nullptr;
  for (std::size_t i = 0; i + 1 < steps.size(); ++i)
    if (steps[i].isKey() && !isQuietContext(steps[i].key)) context = &steps[i].key;
  return context ? *context + " \u00B7 " + base : base;
}

std::string TextReview::groupName(std::string_view file) {
  static const std::map<std::string_view, std::string_view> groups = {
      {"chart.json", "Drawn map"}, {"villages.json", "Villages"},     {"landmarks.json", "Landmarks"},
      {"signs.json", "Signs"},     {"viewpoints.json", "Viewpoints"}, {"city-kit.json", "City"},
      {"life.json", "What moves"}, {"theme.json", "Theme"},           {"props.json", "Placements"},
      {"cast.json", "Cast"},       {"crowds.json", "Crowd"}};
  auto found = groups.find(file);
  if (found != groups.end()) return std::string(found->second);
  if (file.starts_with("skins/")) return "Skins";
  return std::string(file);
}

bool TextReview::isChainName(const Steps& steps) {
  return steps.size() == 4 && steps[0].isKey("palettes") && steps[1].isKey("fascia.chains") &&
         steps[3].kind == Step::Kind::index && steps[3].index == 0;
}

std::string TextReview::pathString(const Steps& steps) {
  std::string out;
  for (const auto& step : steps) {
    if (step.isKey()) {
      if (!out.empty()) out += '.';
      out += step.key;
    } else {
      out += '[' + std::to_string(step.index) + ']';
    }
  }
  return out;
}

const JSONValue* TextReview::value(const JSONValue& root, const Steps& steps) {
  const JSONValue* at = &root;
  for (const auto& step : steps) {
    if (step.isKey()) {
      const JSONObject* object = at->asObject();
      at = object ? object->find(step.key) : nullptr;
    } else {
      const JSONArray* array = at->asArray();
      at = array && step.index < array->size() ? &(*array)[step.index] : nullptr;
    }
    if (!at) return nullptr;
  }
  return at;
}

}  // namespace tavik
