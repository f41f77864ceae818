#include "TavikCore/Workouts/WorkoutZWO.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "TavikCore/Ride/WholeNumber.h"
#include "TavikCore/Workouts/WorkoutFile.h"

namespace tavik {

namespace {

using Role = WorkoutStep::Role;

bool plainStep(const WorkoutStep& s) {
  return s.from == s.to && !s.isFree() && !s.heartZone;
}

bool matches(const WorkoutStep& a, const WorkoutStep& b) {
  return a.role == b.role && std::fabs(a.seconds - b.seconds) <= 0.5 &&
         std::fabs(a.from - b.from) <= 0.0005 && std::fabs(a.to - b.to) <= 0.0005 && a.cadence == b.cadence &&
         a.isFree() == b.isFree() && a.heartZone == b.heartZone;
}

// How many work-and-rest pairs repeat from step b (0 when no pair opens there).
std::size_t repeats(const std::vector<WorkoutStep>& s, std::size_t b) {
  if (b + 1 >= s.size() || s[b].role != Role::work || s[b + 1].role != Role::rest || !plainStep(s[b]) ||
      !plainStep(s[b + 1]))
    return 0;
  std::size_t count = 1;
  while (b + 2 * count + 1 < s.size() && matches(s[b + 2 * count], s[b]) &&
         matches(s[b + 2 * count + 1], s[b + 1]))
    ++count;
  return count;
}

std::string attributeText(const std::vector<std::pair<std::string, std::string>>& attributes) {
  std::string out;
  for (std::size_t i = 0; i < attributes.size(); ++i) {
    if (i) out += " ";
    out += attributes[i].first + "=\"" + WorkoutZWO::escape(attributes[i].second) + "\"";
  }
  return out;
}

}  // namespace

std::string WorkoutZWO::seconds(double x) {
  return std::to_string(std::max<std::int64_t>(1, wholeNumber(x)));
}

std::string WorkoutZWO::power(double x) {
  double y = std::round(x * 1000) / 1000;
  char buffer[64];
  // Numbers here are written with a point whatever the process locale says.
  std::snprintf(buffer, sizeof buffer, y == std::round(y) ? "%.1f" : "%g", y);
  std::string out = buffer;
  std::replace(out.begin(), out.end(), ',', '.');
  return out;
}

std::string WorkoutZWO::escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        // Other control characters are not allowed in XML at all: a space
        // keeps the file readable, here and elsewhere.
        out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    }
  }
  return out;
}

WorkoutZWO::Element WorkoutZWO::element(const WorkoutStep& step, double start) {
  Element e{"", {}, start, step.seconds};
  const std::string length = seconds(step.seconds);
  if (step.isFree()) {
    bool max = step.role == Role::work && (step.cue == WorkoutStep::Cue::sprint || step.seconds <= 30);
    e.tag = max ? "MaxEffort" : "FreeRide";
    e.attributes = {{"Duration", length}};
  } else if (step.from == step.to) {
    e.tag = "SteadyState";
    e.attributes = {{"Duration", length}, {"Power", power(step.from)}};
  } else {
    e.tag = step.role == Role::cooldown ? "Cooldown" : step.role == Role::warmup ? "Warmup" : "Ramp";
    e.attributes = {{"Duration", length}, {"PowerLow", power(step.from)}, {"PowerHigh", power(step.to)}};
  }
  if (step.cadence) e.attributes.emplace_back("Cadence", std::to_string(*step.cadence));
  return e;
}

std::vector<WorkoutZWO::Element> WorkoutZWO::elements(const Workout& workout) {
  const auto& s = workout.steps();
  std::vector<Element> out;
  for (std::size_t b = 0; b < s.size();) {
    std::size_t count = repeats(s, b);
    if (count < 2) {
      out.push_back(element(s[b], workout.starts()[b]));
      ++b;
      continue;
    }
    const WorkoutStep &work = s[b], &rest = s[b + 1];
    Element e{"IntervalsT",
              {{"Repeat", std::to_string(count)},
               {"OnDuration", seconds(work.seconds)},
               {"OffDuration", seconds(rest.seconds)},
               {"OnPower", power(work.from)},
               {"OffPower", power(rest.from)}},
              workout.starts()[b],
              (work.seconds + rest.seconds) * static_cast<double>(count)};
    if (work.cadence) e.attributes.emplace_back("Cadence", std::to_string(*work.cadence));
    if (rest.cadence) e.attributes.emplace_back("CadenceResting", std::to_string(*rest.cadence));
    out.push_back(std::move(e));
    b += 2 * count;
  }
  return out;
}

std::vector<WorkoutZWO::TextEvent> WorkoutZWO::textEvents(const Workout& workout) {
  std::vector<TextEvent> events;
  const auto& steps = workout.steps();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const WorkoutStep& step = steps[i];
    const double S = workout.starts()[i], T = step.seconds;
    if (step.heartZone) events.push_back({S, "Heart rate zone " + std::to_string(*step.heartZone)});
    if (!(T > 0) || !step.calls) continue;
    for (const ScriptLine& line : *step.calls) {
      const double t = line.anchor.seconds;
      std::optional<double> at;
      switch (line.anchor.kind) {
        case ScriptLine::Anchor::Kind::start:
          if (t == 0 || t < T - 2) at = S + t;
          break;
        case ScriptLine::Anchor::Kind::end:
          if (t <= T - 3) at = S + T - t;
          break;
        case ScriptLine::Anchor::Kind::ahead:
          at = S - t;
          break;
      }
      if (!at || !(*at >= 0 && *at < workout.duration())) continue;
      std::string message = line.call.text;
      if (line.call.detail && !line.call.detail->empty())
        message += (message.empty() ? "" : " \u00b7 ") + *line.call.detail;
      events.push_back({*at, std::move(message)});
    }
  }
  std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
  return events;
}

Bytes WorkoutZWO::encode(const Workout& workout, const std::string& author) {
  std::string description = workout.summary;
  if (workout.note && !workout.note->empty())
    description += (description.empty() ? "" : ". ") + *workout.note;
  std::string tag = WorkoutFile::focusName(workout.focus);
  std::transform(tag.begin(), tag.end(), tag.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
  std::string out = "<workout_file>\n";
  out += "    <author>" + escape(author) + "</author>\n";
  out += "    <name>" + escape(workout.name) + "</name>\n";
  out += "    <description>" + escape(description) + "</description>\n";
  out += "    <sportType>bike</sportType>\n";
  out += "    <tags>\n";
  out += "        <tag name=\"" + escape(tag) + "\"/>\n";
  out += "    </tags>\n";
  out += "    <workout>\n";
  const auto events = textEvents(workout);
  for (const Element& e : elements(workout)) {
    std::vector<const TextEvent*> inside;
    for (const auto& event : events) {
      if (event.at >= e.start && event.at < e.start + e.seconds) inside.push_back(&event);
    }
    out += "        <" + e.tag + " " + attributeText(e.attributes) + (inside.empty() ? "/>\n" : ">\n");
    if (inside.empty()) continue;
    for (const TextEvent* event : inside) {
      out += "            <textevent " +
             attributeText({{"timeoffset", std::to_string(wholeNumber(std::floor(event->at - e.start)))},
                            {"message", event->message}}) +
             "/>\n";
    }
    out += "        </" + e.tag + ">\n";
  }
  out += "    </workout>\n";
  out += "</workout_file>\n";
  return Bytes(out.begin(), out.end());
}

std::string WorkoutZWO::fileName(const Workout& workout) {
  // Ids from files are safe already; a synced or hand-made one might hold a
  // path separator or start with a dot.
  std::string name;
  for (char c : workout.id) {
    bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                c == '_' || c == '.';
    name += safe ? c : '-';
  }
  name.erase(0, name.find_first_not_of('.'));
  if (name.empty()) name = "workout";
  return name + ".zwo";
}

}  // namespace tavik
