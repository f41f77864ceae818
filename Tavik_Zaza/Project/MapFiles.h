#pragma once
// A map as files by relative path, with bytes shared between the project,
// its undo steps and the copies handed to background work: a copy of a file
// set copies no file.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

using SharedBytes = std::shared_ptr<const Bytes>;
// Relative path to the file's bytes.
using FileSet = std::map<std::string, SharedBytes>;
// Relative path to the file's new bytes; a null entry removes the file.
using ChangeSet = std::map<std::string, SharedBytes>;

inline SharedBytes share(Bytes bytes) {
  return std::make_shared<const Bytes>(std::move(bytes));
}
inline SharedBytes share(std::string_view text) {
  return share(toBytes(text));
}

struct MapFiles {
  // Both absent, or both present with equal bytes (lengths first).
  static bool same(const SharedBytes& a, const SharedBytes& b);
  // What `files` holds for a path, or null.
  static SharedBytes find(const FileSet& files, const std::string& path);
  // Every path of `from` or `to` whose contents differ, with `to`'s bytes
  // (null where `to` lacks the path).
  static ChangeSet difference(const FileSet& from, const FileSet& to);
  static std::set<std::string> paths(const ChangeSet& changes);
  // The files as plain bytes, for the container and the validator.
  static std::map<std::string, Bytes> plain(const FileSet& files);
  static FileSet shared(std::map<std::string, Bytes> files);
  static std::int64_t totalBytes(const FileSet& files);
};

}  // namespace tavik
