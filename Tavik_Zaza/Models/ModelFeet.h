#pragma once
// Puts a model on the ground: moves the model and its lighter versions up or
// down together so that the lowest point of its standing parts lies at the
// height of its origin, where the map places it on the ground.
#include <stdexcept>
#include <string>

#include "Tavik_Zaza/Project/MapFiles.h"

namespace tavik {

class MapProject;

struct ModelFeet {
  struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  static constexpr const char* action = "Put Its Feet on the Ground";
  // Below this the model already stands on its origin.
  static constexpr float tolerance = 1e-4f;

  // The files to write, keyed by map path; none when the model already
  // stands at its origin. Throws `Failure` when the model's file isn't in
  // `files`, can't be read, or has no part that stands where it's placed.
  static ChangeSet fix(const std::string& model, const FileSet& files);
  // Writes the fix through the project as one undoable step. Returns whether
  // anything was written; throws `Failure` as `fix` does.
  static bool apply(MapProject& project, const std::string& model);
  // Every "v" line's height moved by `by`; the rest of the file kept byte for byte.
  static std::string shifted(std::string_view obj, double by);
};

}  // namespace tavik
