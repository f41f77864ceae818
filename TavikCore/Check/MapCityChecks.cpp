// The checks of a city file: JSON within limits, the members the city needs,
// list sizes within the map limits, and no links or filtered words in its texts.
#include <array>
#include <charconv>

#include "TavikCore/Check/MapValidation.h"
#include "TavikCore/Check/WordScreen.h"
#include "TavikCore/Community/MapText.h"
#include "TavikCore/Container/ParallelEach.h"
#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikFoundation/Text/Unicode.h"

namespace tavik {

namespace {

constexpr JSONValue::ParseLimits cityLimits{8, 8'000'000, 65'536};

constexpr std::array requiredLists{"route",  "thames", "thamesCentre", "lakes", "buildings",
                                   "greens", "trees",  "bridges",      "rails", "footprints"};
constexpr std::array featureLists{"lakes", "greens", "bridges", "rails", "footprints", "stations"};

// The elements of a member that is a list; 0 when it is missing or is not one.
std::size_t listSize(const JSONObject& city, std::string_view key) {
  const JSONValue* member = city.find(key);
  const JSONArray* list = member ? member->asArray() : nullptr;
  return list ? list->size() : 0;
}

// Every string of the document, each judged once: a link is an error, else a
// filtered word a warning; at most five of each are filed. Object keys are
// not judged. The city's nesting is at most 8 deep, so recursion is bounded.
class CityTexts {
 public:
  static constexpr int mostOfEach = 5;
  static constexpr std::size_t wholeTextCharacters = 48;

  explicit CityTexts(std::vector<MapIssue>& issues) : issues_(issues) {}

  // The texts of the whole city, its long lists cut into pieces that are
  // scanned side by side; each piece keeps its own first five of each kind,
  // so the first five of the city are among them, in document order.
  static std::vector<MapIssue> scanAll(const JSONObject& city, const std::string& path, std::size_t bytes) {
    constexpr std::size_t pieceElements = 4096;
    struct Piece {
      const JSONValue* value;
      std::string path;
      std::size_t from = 0, to = 0;  // the elements of a list piece
      std::vector<MapIssue> issues;
    };
    std::vector<Piece> pieces;
    for (const auto& member : city.members()) {
      std::string at = path + "." + member.key;
      const JSONArray* list = member.value.asArray();
      if (!list) {
        pieces.push_back({&member.value, at, 0, 0, {}});
        continue;
      }
      for (std::size_t from = 0; from < list->size(); from += pieceElements)
        pieces.push_back({&member.value, at, from, std::min(from + pieceElements, list->size()), {}});
    }
    parallelEach(pieces.size(), bytes, [&](std::size_t i) {
      Piece& piece = pieces[i];
      CityTexts texts(piece.issues);
      if (const JSONArray* list = piece.value->asArray())
        texts.scanElements(*list, piece.from, piece.to, piece.path);
      else
        texts.scan(*piece.value, piece.path);
    });
    std::vector<MapIssue> issues;
    int links = 0, words = 0;
    for (auto& piece : pieces)
      for (auto& issue : piece.issues)
        if ((issue.isError() ? links : words)++ < mostOfEach) issues.push_back(std::move(issue));
    return issues;
  }

  // `path` is one buffer grown and cut back around each member, so that no
  // path is built for the numbers and texts that pass.
  void scan(const JSONValue& value, std::string& path) {
    const std::size_t mark = path.size();
    if (const std::string* text = value.asString()) {
      judge(*text, path);
    } else if (const JSONArray* list = value.asArray()) {
      scanElements(*list, 0, list->size(), path);
    } else if (const JSONObject* object = value.asObject()) {
      for (const auto& member : object->members()) {
        path.append(".").append(member.key);
        scan(member.value, path);
        path.resize(mark);
      }
    }
  }

  void scanElements(const JSONArray& list, std::size_t from, std::size_t to, std::string& path) {
    const std::size_t mark = path.size();
    for (std::size_t i = from; i < to; ++i) {
      if (list[i].asNumber()) continue;
      char index[24];
      index[0] = '[';
      char* end = std::to_chars(index + 1, index + sizeof index - 1, i).ptr;
      *end++ = ']';
      path.append(index, end);
      scan(list[i], path);
      path.resize(mark);
    }
  }

 private:
  void judge(const std::string& text, const std::string& path) {
    if (MapText::hasLink(text)) {
      if (links_++ < mostOfEach)
        issues_.push_back(MapIssue::error(path, "“" + text + "” has a link, address or handle"));
    } else if (WordScreen::shared().mayBeOffensive(text) &&
               MapText::isOffensive(text, unicode::graphemeCount(text) <= wholeTextCharacters)) {
      if (words_++ < mostOfEach)
        issues_.push_back(MapIssue::warning(
            path, "“" + text + "” is on the word filter, so the app shows it without its name"));
    }
  }

  std::vector<MapIssue>& issues_;
  int links_ = 0;
  int words_ = 0;
};

}  // namespace

std::vector<MapIssue> MapValidation::cityIssues(ByteView bytes, const std::string& path,
                                                const MapLimits& limits) {
  JSONValue root;
  try {
    root = JSONValue::parse(bytes, cityLimits);
  } catch (const JSONParseError& e) {
    return {MapIssue::error(path, "isn't valid JSON (" + e.description() + ")")};
  }
  const JSONObject* city = root.asObject();
  if (!city) return {MapIssue::error(path, "expected an object { … }")};
  std::vector<MapIssue> issues;
  auto member = [&](std::string_view key) { return path + "." + std::string(key); };
  for (const char* key : requiredLists) {
    const JSONValue* value = city->find(key);
    if (!value || !value->asArray())
      issues.push_back(MapIssue::error(member(key), "is missing or isn't a list"));
  }
  const JSONValue* lap = city->find("lap");
  if (!lap || !lap->asNumber())
    issues.push_back(MapIssue::error(member("lap"), "is missing or isn't a number"));
  auto over = [&](std::string_view key, std::int64_t limit, const std::string& what) {
    if (static_cast<std::int64_t>(listSize(*city, key)) > limit)
      issues.push_back(MapIssue::error(member(key), "more than " + std::to_string(limit) + what));
  };
  over("buildings", limits.cityBuildings, " buildings");
  const JSONValue* stations = city->find("stations");
  if (stations && !stations->asArray()) issues.push_back(MapIssue::error(member("stations"), "isn't a list"));
  for (const char* key : featureLists) over(key, limits.cityFeatures, "");
  over("trees", limits.cityTrees, " trees");
  auto texts = CityTexts::scanAll(*city, path, bytes.size());
  issues.insert(issues.end(), std::make_move_iterator(texts.begin()), std::make_move_iterator(texts.end()));
  return issues;
}

}  // namespace tavik
