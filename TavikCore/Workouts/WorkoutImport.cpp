// Importing ZWO files through expat, and what every import shares: tidying
// the steps, the stable id and the checks on the result.
#include "TavikCore/Workouts/WorkoutImport.h"

#include <expat.h>

#include <locale.h>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <map>

#include "TavikCore/Settings/Localizer.h"
#include "TavikCore/Workouts/TextTrim.h"
#include "TavikFoundation/Text/AsciiText.h"
#include "TavikFoundation/Text/Unicode.h"

namespace tavik {

namespace {

using Role = WorkoutStep::Role;
using Cue = WorkoutStep::Cue;

// The reader's state between the parser's events.
class ZWOReader {
 public:
  std::optional<std::string> name, note;
  std::vector<WorkoutStep> steps;
  bool sawWorkout = false;

  void characters(std::string_view data) { text_ += data; }

  void end(std::string_view element) {
    std::string tag = asciiLower(element);
    if (tag == "workout") inWorkout_ = false;
    if (tag == "name" && !name) name = text_;
    if (tag == "description" && !note) note = text_;
    text_.clear();
  }

  void start(std::string_view element, const char** attributes) {
    text_.clear();
    std::string tag = asciiLower(element);
    if (tag == "workout") {
      inWorkout_ = sawWorkout = true;
      return;
    }
    if (!inWorkout_) return;
    attributes_.clear();
    for (const char** a = attributes; a[0] && a[1]; a += 2) attributes_.emplace(asciiLower(a[0]), a[1]);
    read(tag);
  }

 private:
  std::optional<double> attribute(const char* key) const {
    auto found = attributes_.find(key);
    if (found == attributes_.end()) return std::nullopt;
    return WorkoutImport::number(found->second);
  }
  double attribute(const char* key, double fallback) const { return attribute(key).value_or(fallback); }

  std::optional<std::int64_t> cadence(const char* key = "cadence") const {
    auto x = attribute(key);
    if (!x || std::trunc(*x) < 1) return std::nullopt;
    return static_cast<std::int64_t>(std::trunc(*x));
  }

  WorkoutStep& add(Role role, double seconds, double from, double to, Cue cue, std::string label) {
    WorkoutStep s;
    s.role = role;
    s.seconds = seconds;
    s.from = from;
    s.to = to;
    s.cue = cue;
    s.label = std::move(label);
    steps.push_back(std::move(s));
    return steps.back();
  }

  // Hard enough and short enough to be an effort; easy; or steady riding.
  WorkoutStep& effort(double seconds, double from, double to, double p) {
    if (p >= 0.88 && seconds <= 3600)
      return add(Role::work, seconds, from, to, Cue::effort, Workout::zoneLabel(p));
    if (p < 0.6) return add(Role::rest, seconds, from, to, Cue::steady, "Easy");
    return add(Role::steady, seconds, from, to, Cue::steady, Workout::zoneLabel(p));
  }

  void read(const std::string& tag) {
    double seconds = attribute("duration", 0);
    if (tag == "warmup") {
      add(Role::warmup, seconds, attribute("powerlow", 0.45), attribute("powerhigh", 0.7), Cue::steady,
          "Warm up")
          .cadence = cadence();
    } else if (tag == "cooldown") {
      double lo = attribute("powerlow", 0.6), hi = attribute("powerhigh", 0.4);
      add(Role::cooldown, seconds, std::max(lo, hi), std::min(lo, hi), Cue::steady, "Cool down").cadence =
          cadence();
    } else if (tag == "steadystate") {
      double p = attribute("power").value_or(attribute("powerlow", 0.6));
      effort(seconds, p, p, p).cadence = cadence();
    } else if (tag == "ramp") {
      double lo = attribute("powerlow", 0.5), hi = attribute("powerhigh", lo);
      effort(seconds, lo, hi, std::max(lo, hi)).cadence = cadence();
    } else if (tag == "intervalst") {
      intervals();
    } else if (tag == "freeride") {
      WorkoutStep& s = add(Role::steady, seconds, 0.65, 0.65, Cue::steady, "Free ride");
      s.cadence = cadence();
      s.free = true;
    } else if (tag == "maxeffort") {
      ++set_;
      WorkoutStep& s = add(Role::work, seconds, 1.7, 1.7, Cue::sprint, "Max effort");
      s.free = true;
      s.set = set_;
    }
  }

  void intervals() {
    ++set_;
    double on = attribute("onduration", 60), off = attribute("offduration", 60);
    double onPower = attribute("onpower").value_or(attribute("powerhigh", 1.0));
    double offPower = attribute("offpower").value_or(attribute("powerlow", 0.5));
    double repeat = std::trunc(attribute("repeat", 1));
    auto n = static_cast<int>(std::clamp(repeat, 1.0, 100.0));
    for (int k = 0; k < n; ++k) {
      WorkoutStep& work = add(Role::work, on, onPower, onPower, Cue::effort, Workout::zoneLabel(onPower));
      work.cadence = cadence();
      work.set = set_;
      if (off > 0)
        add(Role::rest, off, offPower, offPower, Cue::steady, "Easy").cadence = cadence("cadenceresting");
    }
  }

  bool inWorkout_ = false;
  std::string text_;
  std::int64_t set_ = 0;
  std::map<std::string, std::string> attributes_;  // the first of two names differing in case wins
};

struct Parser {
  XML_Parser parser;
  ZWOReader reader;
};

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  static_cast<Parser*>(data)->reader.start(name, attributes);
}
void XMLCALL onEnd(void* data, const XML_Char* name) {
  static_cast<Parser*>(data)->reader.end(name);
}
void XMLCALL onText(void* data, const XML_Char* text, int length) {
  static_cast<Parser*>(data)->reader.characters(std::string_view(text, static_cast<std::size_t>(length)));
}
// A file that declares entities is refused outright: no expansion, no outside files.
void XMLCALL onEntity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                      const XML_Char*, const XML_Char*, const XML_Char*) {
  XML_StopParser(static_cast<Parser*>(data)->parser, XML_FALSE);
}

locale_t cLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

}  // namespace

std::string WorkoutImport::Failure::message() const {
  switch (kind) {
    case Kind::unknownFormat:
      return tr(
          "Tavik reads its own .json workout files and .zwo, .erg and .mrc ones, not .%@.",
          "Importing a workout file: the error. %@ is the file's extension (fit). Keep the extensions as "
          "they are.",
          extension);
    case Kind::unreadable:
      return tr("That file couldn't be read as a workout.", "Importing a workout file: the error.");
    case Kind::empty:
      return tr("That file has no workout steps in it.", "Importing a workout file: the error.");
    case Kind::tooLong:
      return tr("That workout is over six hours long.", "Importing a workout file: the error.");
  }
  return {};
}

const char* WorkoutImport::Failure::what() const noexcept {
  try {
    text_ = message();
  } catch (...) {
    return "workout import failed";
  }
  return text_.c_str();
}

WorkoutImport::Read WorkoutImport::zwo(ByteView bytes) {
  Parser p{XML_ParserCreate(nullptr), {}};
  if (!p.parser) throw Failure(Failure::Kind::unreadable);
  XML_SetUserData(p.parser, &p);
  XML_SetParamEntityParsing(p.parser, XML_PARAM_ENTITY_PARSING_NEVER);
  XML_SetElementHandler(p.parser, onStart, onEnd);
  XML_SetCharacterDataHandler(p.parser, onText);
  XML_SetEntityDeclHandler(p.parser, onEntity);
  bool parsed = true;
  constexpr std::size_t chunk = 1 << 30;
  std::size_t at = 0;
  do {
    std::size_t n = std::min(chunk, bytes.size() - at);
    bool last = at + n == bytes.size();
    parsed = XML_Parse(p.parser, reinterpret_cast<const char*>(bytes.data() + at), static_cast<int>(n),
                       last) == XML_STATUS_OK;
    at += n;
  } while (parsed && at < bytes.size());
  XML_ParserFree(p.parser);
  if (!parsed || !p.reader.sawWorkout) throw Failure(Failure::Kind::unreadable);
  return {std::move(p.reader.name), std::move(p.reader.note), std::move(p.reader.steps)};
}

std::optional<double> WorkoutImport::number(std::string_view text) {
  std::string trimmed(textTrim::spaces(text));
  if (trimmed.empty()) return std::nullopt;
  char* end = nullptr;
  double x = strtod_l(trimmed.c_str(), &end, cLocale());
  if (end != trimmed.c_str() + trimmed.size() || !std::isfinite(x) || std::fabs(x) > 1'000'000)
    return std::nullopt;
  return x;
}

std::vector<WorkoutStep> WorkoutImport::tidy(std::vector<WorkoutStep> steps) {
  std::erase_if(steps, [](const WorkoutStep& s) { return s.seconds < 1; });
  for (auto& s : steps) {
    s.from = std::clamp(s.from, 0.3, 2.5);
    s.to = std::clamp(s.to, 0.3, 2.5);
  }
  auto easy = [](const WorkoutStep& s) {
    return (s.role == Role::rest || s.role == Role::steady) && std::max(s.from, s.to) < 0.8;
  };
  if (!steps.empty() && easy(steps.front())) {
    steps.front().role = Role::warmup;
    steps.front().label = "Warm up";
  }
  if (steps.size() >= 2 && easy(steps.back())) {
    steps.back().role = Role::cooldown;
    steps.back().label = "Cool down";
  }
  return steps;
}

std::string WorkoutImport::stableID(std::string_view name, const std::vector<WorkoutStep>& steps) {
  std::uint64_t state = 0xcbf29ce484222325ULL;
  auto feed = [&](std::string_view bytes) {
    for (char c : bytes) {
      state ^= static_cast<unsigned char>(c);
      state *= 0x100000001b3ULL;
    }
  };
  auto whole = [](double x) {
    if (!(std::fabs(x) < 9e18)) return std::string("0");
    return std::to_string(static_cast<std::int64_t>(x));
  };
  feed(name);
  for (const auto& s : steps) {
    feed(std::string(rawValue(s.role)) + "|" + whole(s.seconds) + "|" + whole(s.from * 1000) + "|" +
         whole(s.to * 1000));
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(state));
  return hex;
}

Workout WorkoutImport::read(ByteView bytes, std::string_view filename, double ftp) {
  std::size_t dot = filename.rfind('.');
  std::string extension = dot == std::string_view::npos ? "" : asciiLower(filename.substr(dot + 1));
  std::string fallback(filename.substr(0, dot));
  Read read;
  if (extension == "zwo" || extension == "xml") {
    read = zwo(bytes);
  } else if (extension == "erg" || extension == "mrc" || extension == "txt") {
    read = table(bytes, ftp);
  } else {
    throw Failure(Failure::Kind::unknownFormat, extension);
  }
  auto steps = tidy(std::move(read.steps));
  if (steps.empty()) throw Failure(Failure::Kind::empty);
  double total = 0;
  for (const auto& s : steps) total += s.seconds;
  if (total > 21600) throw Failure(Failure::Kind::tooLong);
  std::string name(read.name ? textTrim::white(*read.name) : std::string_view());
  if (name.empty()) name = fallback;
  std::string id = "import-" + stableID(name, steps);
  std::optional<std::string> note;
  if (read.note) note = textTrim::prefix(textTrim::white(*read.note), 400);
  return Workout(std::move(id), textTrim::prefix(name, 60), Workout::Focus::mixed, "",
                 Workout::numbered(std::move(steps)), Workout::Origin::imported, std::move(note))
      .described();
}

}  // namespace tavik
