// Writing the workout file for people to read: one header entry a line, one
// step a line unless it carries calls, and sets as nested lists.
#include <cstdio>

#include "TavikCore/Ride/WholeNumber.h"
#include "TavikCore/Workouts/WorkoutFile.h"

namespace tavik {

namespace {

using Role = WorkoutStep::Role;
using Lines = std::vector<std::string>;

std::string string(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
          out += escape;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string twoDigits(std::int64_t n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

std::string time(double seconds, bool always) {
  if (seconds != std::round(seconds)) return WorkoutFile::number(seconds);
  std::int64_t s = wholeNumber(seconds);
  if (s < 60 && !always) return std::to_string(s);
  if (s < 3600) return "\"" + std::to_string(s / 60) + ":" + twoDigits(s % 60) + "\"";
  return "\"" + std::to_string(s / 3600) + ":" + twoDigits(s / 60 % 60) + ":" + twoDigits(s % 60) + "\"";
}

std::string entry(std::string_view key, const std::string& value) {
  return "\"" + std::string(key) + "\": " + value;
}

std::string joined(const Lines& parts, std::string_view by) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += by;
    out += parts[i];
  }
  return out;
}

Lines words(const CoachCall& call) {
  Lines out{entry("text", string(call.text))};
  if (call.detail) out.push_back(entry("detail", string(*call.detail)));
  if (call.spoken) out.push_back(entry("say", string(*call.spoken)));
  return out;
}

std::string percent(double share) {
  return WorkoutFile::number(share * 100);
}

Lines stepLines(const WorkoutStep& s, const std::string& indent, std::int64_t& ramps) {
  if (s.role == Role::ramp) ++ramps;
  Lines fields{entry("type", string(rawValue(s.role))), entry("duration", time(s.seconds, true))};
  if (s.from != s.to) {
    fields.push_back(entry("from", percent(s.from)));
    fields.push_back(entry("to", percent(s.to)));
  } else {
    fields.push_back(entry("power", percent(s.from)));
  }
  auto defaultCue = s.role == Role::work ? WorkoutStep::Cue::effort : WorkoutStep::Cue::steady;
  if (s.cue != defaultCue) fields.push_back(entry("cue", string(rawValue(s.cue))));
  if (s.cadence) fields.push_back(entry("cadence", std::to_string(*s.cadence)));
  if (s.heartZone) fields.push_back(entry("heartZone", std::to_string(*s.heartZone)));
  if (s.label != WorkoutFile::defaultLabel(s.role, s.cue, ramps))
    fields.push_back(entry("label", string(s.label)));
  if (s.free) fields.push_back(entry("free", *s.free ? "true" : "false"));
  if (s.calls && s.calls->empty()) fields.push_back("\"calls\": []");
  if (!s.calls || s.calls->empty()) return {indent + "{ " + joined(fields, ", ") + " }"};

  Lines out{indent + "{", indent + "  " + joined(fields, ", ") + ",", indent + "  \"calls\": ["};
  for (std::size_t k = 0; k < s.calls->size(); ++k) {
    const ScriptLine& line = (*s.calls)[k];
    static const char* const anchorKeys[] = {"at", "toGo", "before"};
    Lines call{entry(anchorKeys[static_cast<int>(line.anchor.kind)], time(line.anchor.seconds, false))};
    if (line.call.style != WorkoutFile::defaultStyle(s.role, line.anchor))
      call.push_back(entry("style", string(rawValue(line.call.style))));
    for (auto& w : words(line.call)) call.push_back(std::move(w));
    out.push_back(indent + "    { " + joined(call, ", ") + " }" + (k + 1 < s.calls->size() ? "," : ""));
  }
  out.push_back(indent + "  ]");
  out.push_back(indent + "}");
  return out;
}

// A work step belongs to a set when at least two work steps carry its number.
bool isSetMember(const WorkoutStep& step, const std::vector<WorkoutStep>& steps) {
  if (step.role != Role::work || !step.set) return false;
  int count = 0;
  for (const auto& s : steps) {
    if (s.role == Role::work && s.set == step.set && ++count >= 2) return true;
  }
  return false;
}

// The blocks of the steps: a set from its first to its last work step, or one step.
std::vector<Lines> blocks(const std::vector<WorkoutStep>& steps) {
  std::vector<Lines> out;
  std::int64_t ramps = 0;
  for (std::size_t i = 0; i < steps.size();) {
    if (!isSetMember(steps[i], steps)) {
      out.push_back(stepLines(steps[i], "    ", ramps));
      ++i;
      continue;
    }
    std::size_t last = i;
    for (std::size_t j = i; j < steps.size(); ++j) {
      if (steps[j].role == Role::work && steps[j].set == steps[i].set) last = j;
    }
    Lines block{"    {", "      \"type\": \"set\",", "      \"steps\": ["};
    for (std::size_t j = i; j <= last; ++j) {
      Lines lines = stepLines(steps[j], "        ", ramps);
      if (j < last) lines.back() += ",";
      block.insert(block.end(), lines.begin(), lines.end());
    }
    block.push_back("      ]");
    block.push_back("    }");
    out.push_back(std::move(block));
    i = last + 1;
  }
  return out;
}

}  // namespace

Bytes WorkoutFile::encode(const Workout& workout, std::optional<std::int64_t> order) {
  Lines header{entry("format", string(format)), entry("version", std::to_string(version)),
               entry("id", string(workout.id)), entry("name", string(workout.name))};
  if (workout.origin == Workout::Origin::test) {
    header.push_back(entry("test", string("ramp")));
  } else {
    header.push_back(entry("focus", string(focusName(workout.focus))));
  }
  if (!workout.summary.empty()) header.push_back(entry("summary", string(workout.summary)));
  if (workout.note) header.push_back(entry("note", string(*workout.note)));
  if (order) header.push_back(entry("order", std::to_string(*order)));

  Lines lines{"{"};
  for (const auto& h : header) lines.push_back("  " + h + ",");
  lines.push_back("  \"steps\": [");
  auto stepBlocks = blocks(workout.steps());
  for (std::size_t b = 0; b < stepBlocks.size(); ++b) {
    if (b + 1 < stepBlocks.size()) stepBlocks[b].back() += ",";
    lines.insert(lines.end(), stepBlocks[b].begin(), stepBlocks[b].end());
  }
  if (workout.finish) {
    lines.push_back("  ],");
    lines.push_back("  \"finish\": { " + joined(words(*workout.finish), ", ") + " }");
  } else {
    lines.push_back("  ]");
  }
  lines.push_back("}");
  std::string text = joined(lines, "\n") + "\n";
  return Bytes(text.begin(), text.end());
}

}  // namespace tavik
