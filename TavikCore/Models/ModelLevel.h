#pragma once
// The levels of detail of a model: one file each, named by a suffix on the
// model's file stem ("tree.obj", "tree.far.obj").
#include <array>
#include <optional>
#include <string_view>

namespace tavik {

enum class ModelLevel { near, far, mid, distant, hi };

inline constexpr std::array<ModelLevel, 5> allModelLevels = {
    ModelLevel::near, ModelLevel::far, ModelLevel::mid, ModelLevel::distant, ModelLevel::hi};

// "", ".far", ".mid", ".distant", ".hi".
std::string_view suffix(ModelLevel level);

// A file stem taken apart from its end: a stem ending in ".far", ".mid",
// ".distant" or ".hi" (tested in that order) is that level of the model named
// by the rest; any other stem is the model itself at the near level.
struct ModelStem {
  std::string_view name;
  ModelLevel level = ModelLevel::near;
  friend bool operator==(const ModelStem&, const ModelStem&) = default;
};
ModelStem splitModelStem(std::string_view stem);

// A file name in a models folder: nothing unless it ends in ".obj".
std::optional<ModelStem> splitModelFile(std::string_view fileName);

}  // namespace tavik
