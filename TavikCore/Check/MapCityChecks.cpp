// The checks of a city file: JSON within limits, the members the city needs,
// list sizes within the map limits, and no links or filtered words in its texts.
#include <array>
#include <charconv>
#include <map>
#include <optional>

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
  // `apart` holds, for the members whose lists were read in pieces of their
  // own (see SplitCity), the issues those pieces found, in order.
  static std::vector<MapIssue> scanAll(const JSONObject& city, const std::string& path, std::size_t bytes,
                                       std::map<const JSONValue*, std::vector<MapIssue>> apart = {}) {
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
      if (auto found = apart.find(&member.value); found != apart.end()) {
        pieces.push_back({nullptr, at, 0, 0, std::move(found->second)});
        continue;
      }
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
      if (!piece.value) return;  // read apart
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

  // `firstIndex` is the index in the whole list of the element `list[0]`.
  void scanElements(const JSONArray& list, std::size_t from, std::size_t to, std::string& path,
                    std::size_t firstIndex = 0) {
    const std::size_t mark = path.size();
    for (std::size_t i = from; i < to; ++i) {
      if (list[i].asNumber()) continue;
      char index[24];
      index[0] = '[';
      char* end = std::to_chars(index + 1, index + sizeof index - 1, firstIndex + i).ptr;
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

// What a long list read apart (see SplitCity) shows: its length and the
// issues of its texts, in order.
struct ApartList {
  std::size_t elements = 0;
  std::vector<MapIssue> issues;
};
using ApartLists = std::map<const JSONValue*, ApartList>;

// The members' checks and the texts' scan of a parsed city.
std::vector<MapIssue> cityFindings(const JSONObject& city, const std::string& path, const MapLimits& limits,
                                   std::size_t bytes, ApartLists apart) {
  std::vector<MapIssue> issues;
  auto member = [&](std::string_view key) { return path + "." + std::string(key); };
  for (const char* key : requiredLists) {
    const JSONValue* value = city.find(key);
    if (!value || !value->asArray())
      issues.push_back(MapIssue::error(member(key), "is missing or isn't a list"));
  }
  const JSONValue* lap = city.find("lap");
  if (!lap || !lap->asNumber())
    issues.push_back(MapIssue::error(member("lap"), "is missing or isn't a number"));
  auto over = [&](std::string_view key, std::int64_t limit, const std::string& what) {
    const JSONValue* value = city.find(key);
    auto found = apart.find(value);
    std::size_t size = found != apart.end() ? found->second.elements : listSize(city, key);
    if (static_cast<std::int64_t>(size) > limit)
      issues.push_back(MapIssue::error(member(key), "more than " + std::to_string(limit) + what));
  };
  over("buildings", limits.cityBuildings, " buildings");
  const JSONValue* stations = city.find("stations");
  if (stations && !stations->asArray()) issues.push_back(MapIssue::error(member("stations"), "isn't a list"));
  for (const char* key : featureLists) over(key, limits.cityFeatures, "");
  over("trees", limits.cityTrees, " trees");
  std::map<const JSONValue*, std::vector<MapIssue>> apartIssues;
  for (auto& [value, list] : apart) apartIssues[value] = std::move(list.issues);
  auto texts = CityTexts::scanAll(city, path, bytes, std::move(apartIssues));
  issues.insert(issues.end(), std::make_move_iterator(texts.begin()), std::make_move_iterator(texts.end()));
  return issues;
}

// A large city is read as its outline (the root object with its long lists
// left empty) and runs of those lists' elements, each run parsed, its texts
// scanned and its values released side by side. This reads exactly the
// document a whole parse reads: the outline and every run parse on their
// own and no run is empty, so the runs joined by their commas make valid
// lists of the same values. Depth and the count of values are held to the
// city's limits as a whole. Should anything fail, the city is parsed whole
// again, so every error reads as it always has.
class SplitCity {
 public:
  // Lists shorter than this are left in the outline.
  static constexpr std::size_t longListBytes = 1 << 20;
  static constexpr std::size_t runBytes = 1 << 19;

  // The findings, or nothing when the city must be read whole.
  static std::optional<std::vector<MapIssue>> findings(ByteView bytes, const std::string& path,
                                                       const MapLimits& limits) {
    SplitCity split(bytes);
    if (!split.scanRoot() || split.lists_.empty()) return std::nullopt;
    JSONValue outline;
    try {
      outline = JSONValue::parse(ByteView(split.outline()), cityLimits);
    } catch (const JSONParseError&) {
      return std::nullopt;
    }
    const JSONObject* city = outline.asObject();
    if (!city) return std::nullopt;
    struct Job {
      std::size_t list;
      Run run;
      std::string path;
      bool read = false;
      std::size_t values = 0;
      std::vector<MapIssue> issues;
    };
    std::vector<Job> jobs;
    std::vector<const JSONValue*> members;
    for (std::size_t l = 0; l < split.lists_.size(); ++l) {
      const auto& list = split.lists_[l];
      const std::string* key = nullptr;
      JSONValue keyText;
      try {
        keyText = JSONValue::parse(bytes.subspan(list.keyBegin, list.keyEnd - list.keyBegin));
        key = keyText.asString();
      } catch (const JSONParseError&) {
      }
      const JSONValue* member = key ? city->find(*key) : nullptr;
      if (!member) return std::nullopt;
      members.push_back(member);
      for (const Run& run : list.runs) jobs.push_back({l, run, path + "." + *key, false, 0, {}});
    }
    constexpr JSONValue::ParseLimits runLimits{cityLimits.depth - 1, cityLimits.values,
                                               cityLimits.stringBytes};
    parallelEach(jobs.size(), bytes.size(), [&](std::size_t j) {
      Job& job = jobs[j];
      Bytes text;
      text.reserve(job.run.end - job.run.begin + 2);
      text.push_back('[');
      text.insert(text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(job.run.begin),
                  bytes.begin() + static_cast<std::ptrdiff_t>(job.run.end));
      text.push_back(']');
      JSONValue run;
      try {
        run = JSONValue::parse(ByteView(text), runLimits);
      } catch (const JSONParseError&) {
        return;
      }
      const JSONArray& elements = *run.asArray();
      if (elements.size() != job.run.elements) return;
      job.values = valueCount(run) - 1;  // less the list around the run
      CityTexts texts(job.issues);
      texts.scanElements(elements, 0, elements.size(), job.path, job.run.firstIndex);
      job.read = true;
    });
    std::size_t values = valueCount(outline);
    ApartLists apart;
    for (auto& job : jobs) {
      if (!job.read) return std::nullopt;
      values += job.values;
      ApartList& list = apart[members[job.list]];
      list.elements += job.run.elements;
      list.issues.insert(list.issues.end(), std::make_move_iterator(job.issues.begin()),
                         std::make_move_iterator(job.issues.end()));
    }
    if (values > static_cast<std::size_t>(cityLimits.values)) return std::nullopt;
    return cityFindings(*city, path, limits, bytes.size(), std::move(apart));
  }

 private:
  // Elements [begin, end) of the bytes, without the commas around them.
  struct Run {
    std::size_t begin = 0, end = 0;
    std::size_t firstIndex = 0;  // in the whole list
    std::size_t elements = 0;
  };
  struct LongList {
    std::size_t keyBegin = 0, keyEnd = 0;  // the key, in its quotes
    std::size_t begin = 0, end = 0;        // inside the brackets
    std::vector<Run> runs;
  };

  explicit SplitCity(ByteView bytes) : bytes_(bytes) {}

  ByteView bytes_;
  std::size_t pos_ = 0;
  std::vector<LongList> lists_;

  static std::size_t valueCount(const JSONValue& value) {
    std::size_t count = 1;
    if (const JSONArray* list = value.asArray()) {
      for (const auto& element : *list) count += valueCount(element);  // nesting is limited
    } else if (const JSONObject* object = value.asObject()) {
      for (const auto& member : object->members()) count += valueCount(member.value);
    }
    return count;
  }

  // The city with its long lists emptied.
  Bytes outline() const {
    Bytes out;
    std::size_t from = 0;
    for (const auto& list : lists_) {
      out.insert(out.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(from),
                 bytes_.begin() + static_cast<std::ptrdiff_t>(list.begin));
      from = list.end;
    }
    out.insert(out.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(from), bytes_.end());
    return out;
  }

  // The scan below only finds where things are; the parses judge them.
  bool atEnd() const { return pos_ >= bytes_.size(); }
  bool at(std::uint8_t c) const { return !atEnd() && bytes_[pos_] == c; }
  bool take(std::uint8_t c) {
    if (!at(c)) return false;
    ++pos_;
    return true;
  }
  void skipSpace() {
    while (!atEnd() &&
           (bytes_[pos_] == ' ' || bytes_[pos_] == '\t' || bytes_[pos_] == '\n' || bytes_[pos_] == '\r'))
      ++pos_;
  }

  bool skipString() {
    ++pos_;  // the opening quote
    while (!atEnd()) {
      const std::uint8_t c = bytes_[pos_];
      if (c == '"') {
        ++pos_;
        return true;
      }
      pos_ += c == '\\' ? 2 : 1;
    }
    return false;
  }

  // The root object's members, noting the long lists.
  bool scanRoot() {
    skipSpace();
    if (!take('{')) return false;
    skipSpace();
    if (take('}')) return true;
    for (;;) {
      skipSpace();
      if (!at('"')) return false;
      LongList list;
      list.keyBegin = pos_;
      if (!skipString()) return false;
      list.keyEnd = pos_;
      skipSpace();
      if (!take(':')) return false;
      skipSpace();
      if (at('[')) {
        if (!scanList(list)) return false;
        if (!list.runs.empty()) lists_.push_back(std::move(list));
      } else if (!skipValue()) {
        return false;
      }
      skipSpace();
      if (take(',')) continue;
      return take('}');
    }
  }

  // A list, cut into runs at commas between its elements when it is long.
  bool scanList(LongList& list) {
    const std::size_t open = pos_++;
    list.begin = pos_;
    std::vector<Run> runs;
    Run run{pos_, 0, 0, 1};
    std::size_t depth = 0;
    while (!atEnd()) {
      const std::uint8_t c = bytes_[pos_];
      if (c == '"') {
        if (!skipString()) return false;
        continue;
      }
      if (c == '[' || c == '{') {
        ++depth;
      } else if (c == ']' || c == '}') {
        if (depth == 0) break;
        --depth;
      } else if (c == ',' && depth == 0) {
        if (pos_ - run.begin >= runBytes) {
          run.end = pos_;
          runs.push_back(run);
          run = {pos_ + 1, 0, run.firstIndex + run.elements, 1};
        } else {
          ++run.elements;
        }
      }
      ++pos_;
    }
    if (atEnd()) return false;
    list.end = pos_++;
    if (list.end - open < longListBytes) return true;
    run.end = list.end;
    runs.push_back(run);
    list.runs = std::move(runs);
    return true;
  }

  // Any other value: up to the comma or bracket after it.
  bool skipValue() {
    std::size_t depth = 0;
    while (!atEnd()) {
      const std::uint8_t c = bytes_[pos_];
      if (c == '"') {
        if (!skipString()) return false;
        if (depth == 0) return true;
        continue;
      }
      if (c == '[' || c == '{') {
        ++depth;
      } else if (c == ']' || c == '}') {
        if (depth == 0) return true;
        if (--depth == 0) {
          ++pos_;
          return true;
        }
      } else if (c == ',' && depth == 0) {
        return true;
      }
      ++pos_;
    }
    return false;
  }
};

}  // namespace

std::vector<MapIssue> MapValidation::cityIssues(ByteView bytes, const std::string& path,
                                                const MapLimits& limits) {
  if (auto findings = SplitCity::findings(bytes, path, limits)) return std::move(*findings);
  JSONValue root;
  try {
    root = JSONValue::parse(bytes, cityLimits);
  } catch (const JSONParseError& e) {
    return {MapIssue::error(path, "isn't valid JSON (" + e.description() + ")")};
  }
  const JSONObject* city = root.asObject();
  if (!city) return {MapIssue::error(path, "expected an object { … }")};
  return cityFindings(*city, path, limits, bytes.size(), {});
}

}  // namespace tavik
