#include "Tavik_Zaza/Check/IssueLocation.h"

#include <algorithm>
#include <charconv>

#include "TavikCore/Container/MapWad.h"

namespace tavik {

namespace {

// Spaces and tabs, not line breaks.
std::string_view trimmed(std::string_view text) {
  auto begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

bool isFolder(std::string_view name) {
  return std::find(IssueLocation::folders.begin(), IssueLocation::folders.end(), name) !=
         IssueLocation::folders.end();
}

bool endsWithAny(std::string_view text, std::initializer_list<std::string_view> endings) {
  return std::any_of(endings.begin(), endings.end(),
                     [&](std::string_view ending) { return text.ends_with(ending); });
}

}  // namespace

std::optional<std::int64_t> pathIndex(std::string_view key, std::string_view path) {
  std::string marker = std::string(key) + "[";
  auto at = path.find(marker);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = path.substr(at + marker.size());
  std::size_t digits = 0;
  while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(rest.data(), rest.data() + digits, value);
  if (digits == 0 || error != std::errc()) return std::nullopt;
  return value;
}

IssueLocation IssueLocation::of(std::string_view path) {
  path = trimmed(path);
  if (path.empty()) return {std::nullopt, ""};
  if (auto space = path.find(' '); space != std::string_view::npos) {
    std::string_view head = path.substr(0, space);
    std::string rest(trimmed(path.substr(space + 1)));
    if (MapWad::kind(head) || head.find('/') != std::string_view::npos ||
        endsWithAny(head, {".json", ".png", ".obj"}))
      return {std::string(head), rest};
    if (isFolder(head)) return {std::string(head) + "/", rest};
  }
  if (MapWad::kind(path) || endsWithAny(path, {".json", ".png", ".jpg", ".obj"}))
    return {std::string(path), ""};
  if (isFolder(path)) return {std::string(path) + "/", ""};
  return {std::string(MapWad::mapEntry), std::string(path)};
}

}  // namespace tavik
