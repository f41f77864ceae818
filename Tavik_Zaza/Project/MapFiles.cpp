#include "Tavik_Zaza/Project/MapFiles.h"

#include <algorithm>

namespace tavik {

bool MapFiles::same(const SharedBytes& a, const SharedBytes& b) {
  if (!a || !b) return !a && !b;
  if (a == b) return true;
  return a->size() == b->size() && std::equal(a->begin(), a->end(), b->begin());
}

SharedBytes MapFiles::find(const FileSet& files, const std::string& path) {
  auto found = files.find(path);
  return found == files.end() ? nullptr : found->second;
}

ChangeSet MapFiles::difference(const FileSet& from, const FileSet& to) {
  ChangeSet changes;
  for (const auto& [path, bytes] : to)
    if (!same(find(from, path), bytes)) changes.emplace(path, bytes);
  for (const auto& [path, bytes] : from)
    if (!to.contains(path)) changes.emplace(path, nullptr);
  return changes;
}

std::set<std::string> MapFiles::paths(const ChangeSet& changes) {
  std::set<std::string> out;
  for (const auto& [path, bytes] : changes) out.insert(path);
  return out;
}

std::map<std::string, Bytes> MapFiles::plain(const FileSet& files) {
  std::map<std::string, Bytes> out;
  for (const auto& [path, bytes] : files) out.emplace(path, *bytes);
  return out;
}

FileSet MapFiles::shared(std::map<std::string, Bytes> files) {
  FileSet out;
  for (auto& [path, bytes] : files) out.emplace(path, share(std::move(bytes)));
  return out;
}

std::int64_t MapFiles::totalBytes(const FileSet& files) {
  std::int64_t total = 0;
  for (const auto& [path, bytes] : files) total += static_cast<std::int64_t>(bytes->size());
  return total;
}

}  // namespace tavik
