#pragma once
// The byte count of a map written as a .tavikwad, exactly as the zip writer
// would write it, without writing it: each file is stored deflated when that
// is strictly smaller, and what each file stores is remembered by its shared
// bytes, so that after an edit only the changed files are deflated again.
#include <cstdint>
#include <optional>

#include "Tavik_Zaza/Project/MapFiles.h"

namespace tavik {

class PackedSize {
 public:
  // Nothing for files the zip writer refuses (a name it can't store, or an
  // archive past the format's limits).
  static std::optional<std::int64_t> of(const FileSet& files);

  // The bytes a file's entry stores: its deflated form when strictly
  // smaller, else the file itself.
  static std::int64_t stored(const Bytes& bytes);
};

}  // namespace tavik
