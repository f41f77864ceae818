#include "TavikCore/Models/ModelLevel.h"

namespace tavik {

std::string_view suffix(ModelLevel level) {
  switch (level) {
    case ModelLevel::near:
      return "";
    case ModelLevel::far:
      return ".far";
    case ModelLevel::mid:
      return ".mid";
    case ModelLevel::distant:
      return ".distant";
    case ModelLevel::hi:
      return ".hi";
  }
  return "";
}

ModelStem splitModelStem(std::string_view stem) {
  for (ModelLevel level : {ModelLevel::far, ModelLevel::mid, ModelLevel::distant, ModelLevel::hi}) {
    std::string_view s = suffix(level);
    if (stem.size() >= s.size() && stem.substr(stem.size() - s.size()) == s)
      return {stem.substr(0, stem.size() - s.size()), level};
  }
  return {stem, ModelLevel::near};
}

std::optional<ModelStem> splitModelFile(std::string_view fileName) {
  constexpr std::string_view extension = ".obj";
  if (fileName.size() < extension.size() || fileName.substr(fileName.size() - extension.size()) != extension)
    return std::nullopt;
  return splitModelStem(fileName.substr(0, fileName.size() - extension.size()));
}

}  // namespace tavik
