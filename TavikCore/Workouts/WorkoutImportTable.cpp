// The ERG and MRC course-data tables: a header of KEY = value lines, then rows
// of minutes and a target between [COURSE DATA] and [END COURSE DATA].
#include <algorithm>
#include <cmath>

#include "TavikCore/Workouts/TextTrim.h"
#include "TavikCore/Workouts/WorkoutImport.h"
#include "TavikFoundation/Text/Unicode.h"

namespace tavik {

namespace {

std::string latin1ToUTF8(ByteView bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::uint8_t b : bytes) {
    if (b < 0x80) {
      out += static_cast<char>(b);
    } else {
      out += static_cast<char>(0xC0 | (b >> 6));
      out += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return out;
}

std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t begin = 0, at = 0;
  while (at < text.size()) {
    std::size_t start = at;
    char32_t c = textTrim::next(text, at);
    if (textTrim::isLineBreak(c)) {
      out.push_back(text.substr(begin, start - begin));
      begin = at;
    }
  }
  out.push_back(text.substr(begin));
  return out;
}

std::vector<double> rowNumbers(std::string_view line) {
  std::vector<double> out;
  std::size_t begin = 0, at = 0;
  auto piece = [&](std::size_t end) {
    if (end > begin) {
      if (auto x = WorkoutImport::number(line.substr(begin, end - begin))) out.push_back(*x);
    }
  };
  while (at < line.size()) {
    std::size_t start = at;
    char32_t c = textTrim::next(line, at);
    if (c == U',' || textTrim::isSpace(c)) {
      piece(start);
      begin = at;
    }
  }
  piece(line.size());
  return out;
}

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// "Hills.erg" without its extension; a leading dot is not one.
std::string withoutExtension(std::string_view name) {
  std::size_t slash = name.rfind('/');
  std::size_t base = slash == std::string_view::npos ? 0 : slash + 1;
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot <= base) return std::string(name);
  return std::string(name.substr(0, dot));
}

struct Row {
  double time;
  double value;
};

std::vector<WorkoutStep> stepsOf(const std::vector<Row>& rows, double scale) {
  std::vector<WorkoutStep> steps;
  for (std::size_t k = 0; k + 1 < rows.size(); ++k) {
    double d = rows[k + 1].time - rows[k].time;
    if (!(d >= 1)) continue;
    WorkoutStep s;
    s.seconds = d;
    s.from = rows[k].value * scale;
    s.to = rows[k + 1].value * scale;
    double m = std::max(s.from, s.to);
    s.role = m >= 0.88 ? WorkoutStep::Role::work
             : m < 0.6 ? WorkoutStep::Role::rest
                       : WorkoutStep::Role::steady;
    s.cue = s.role == WorkoutStep::Role::work ? WorkoutStep::Cue::effort : WorkoutStep::Cue::steady;
    s.label = m < 0.6 ? "Easy" : Workout::zoneLabel(m);
    steps.push_back(std::move(s));
  }
  // Like efforts in a row form one set, whatever stands between them.
  const WorkoutStep* last = nullptr;
  std::int64_t set = 0;
  for (auto& s : steps) {
    if (s.role != WorkoutStep::Role::work) continue;
    bool same = last && std::fabs(s.seconds - last->seconds) < 1 && std::fabs(s.from - last->from) < 0.011;
    s.set = same ? set : ++set;
    last = &s;
  }
  return steps;
}

}  // namespace

WorkoutImport::Read WorkoutImport::table(ByteView bytes, double ftp) {
  std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::string text = unicode::isValidUTF8(raw) ? std::string(raw) : latin1ToUTF8(bytes);
  bool inData = false, percent = false;
  std::optional<std::string> name;
  std::optional<double> fileFTP;
  std::vector<Row> rows;
  for (std::string_view line : lines(text)) {
    line = textTrim::spaces(line);
    if (line.empty()) continue;
    if (line.front() == '[') {
      std::string upper = unicode::upperCased(line);
      if (startsWith(upper, "[COURSE DATA]")) {
        inData = true;
      } else if (startsWith(upper, "[END COURSE DATA]")) {
        inData = false;
      }
      continue;
    }
    if (inData) {
      auto numbers = rowNumbers(line);
      if (numbers.size() >= 2) rows.push_back({numbers[0] * 60, numbers[1]});
      continue;
    }
    std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      std::string upper = unicode::upperCased(line);
      if (startsWith(upper, "MINUTES")) percent = upper.find("PERCENT") != std::string::npos;
      continue;
    }
    std::string key = unicode::upperCased(textTrim::white(line.substr(0, equals)));
    std::string_view value = textTrim::white(line.substr(equals + 1));
    if (key == "DESCRIPTION") {
      name = std::string(value);
    } else if (key == "FILE NAME") {
      if (!name) name = withoutExtension(value);
    } else if (key == "FTP") {
      fileFTP = number(value);
    }
  }
  if (rows.size() < 2) throw Failure(Failure::Kind::empty);
  double scale = percent ? 0.01 : 1 / std::max(50.0, fileFTP.value_or(ftp));
  return {std::move(name), std::nullopt, stepsOf(rows, scale)};
}

}  // namespace tavik
