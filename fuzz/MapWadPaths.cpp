// fuzz-links: TavikCore
// The map folder's path rules over arbitrary text: a path either has a kind
// or a problem, never both, and skipped paths are never judged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "TavikCore/Container/MapWad.h"
#include "TavikCore/Container/MapZip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path(reinterpret_cast<const char*>(data), size);
  bool hasKind = tavik::MapWad::kind(path).has_value();
  if (hasKind == tavik::MapWad::pathProblem(path).has_value()) std::abort();
  tavik::MapWad::isSkipped(path);
  tavik::MapWad::isName(path);
  tavik::MapWad::family(path);
  tavik::MapZip::isSkipped(path);
  auto split = path.find('\n');
  std::vector<std::string> names = {path.substr(0, split)};
  if (split != std::string::npos) names.push_back(path.substr(split + 1));
  auto folder = tavik::MapZip::commonFolder(names);
  for (const auto& name : names)
    if (!folder.empty() && (!name.starts_with(folder) || name.size() <= folder.size())) std::abort();
  return 0;
}
