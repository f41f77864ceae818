#include "Tavik_Zaza/Models/ModelFeet.h"

#include <charconv>
#include <cmath>

#include "TavikCore/Check/ModelGround.h"
#include "TavikCore/Container/MapWad.h"
#include "TavikCore/Models/OBJLimits.h"
#include "TavikCore/Models/OBJModel.h"
#include "Tavik_Zaza/Project/MapProject.h"

namespace tavik {
namespace {

std::string levelPath(const std::string& model, MapWad::ModelLevel level) {
  return "models/" + model + std::string(MapWad::rawValue(level)) + ".obj";
}

std::string number(double value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

// Splits "v x y z ..." into words, keeping the rest of the line as it was.
std::string shiftedVertex(std::string_view line, double by) {
  std::size_t i = 1;
  std::vector<std::pair<std::size_t, std::size_t>> words;
  while (i < line.size() && words.size() < 3) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.emplace_back(start, i);
  }
  if (words.size() < 2) return std::string(line);
  auto [start, end] = words[1];
  double y = 0;
  auto [ptr, ec] = std::from_chars(line.data() + start, line.data() + end, y);
  if (ec != std::errc() || ptr != line.data() + end) return std::string(line);
  return std::string(line.substr(0, start)) + number(y + by) + std::string(line.substr(end));
}

}  // namespace

std::string ModelFeet::shifted(std::string_view obj, double by) {
  std::string out;
  out.reserve(obj.size() + obj.size() / 8);
  std::size_t start = 0;
  while (start < obj.size()) {
    std::size_t end = obj.find('\n', start);
    std::size_t next = end == std::string_view::npos ? obj.size() : end + 1;
    std::string_view line = obj.substr(start, next - start);
    if (line.size() > 2 && line[0] == 'v' && (line[1] == ' ' || line[1] == '\t'))
      out += shiftedVertex(line, by);
    else
      out += line;
    start = next;
  }
  return out;
}

ChangeSet ModelFeet::fix(const std::string& model, const FileSet& files) {
  const std::string main = levelPath(model, MapWad::ModelLevel::near);
  auto found = files.find(main);
  if (found == files.end() || !found->second) throw Failure("There's no file " + main + " in this map.");
  std::optional<ModelGround::Shape> shape;
  try {
    shape = ModelGround::shape(OBJModel::read(*found->second, OBJLimits::model));
  } catch (const std::exception& e) {
    throw Failure(main + " can't be read: " + e.what());
  }
  if (!shape) throw Failure("No part of " + model + " stands where it is placed.");
  const double lowest = shape->lo.y;
  if (std::fabs(lowest) < tolerance) return {};
  ChangeSet out;
  for (auto level : MapWad::allModelLevels) {
    auto file = files.find(levelPath(model, level));
    if (file == files.end() || !file->second) continue;
    out[file->first] = std::make_shared<const Bytes>(toBytes(shifted(asText(*file->second), -lowest)));
  }
  return out;
}

bool ModelFeet::apply(MapProject& project, const std::string& model) {
  ChangeSet changes = fix(model, *project.files);
  if (changes.empty()) return false;
  project.set(std::move(changes), action);
  return true;
}

}  // namespace tavik
