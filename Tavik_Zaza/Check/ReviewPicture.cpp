#include "Tavik_Zaza/Check/ReviewPicture.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "TavikCore/Books/ChartBook.h"
#include "TavikCore/Container/MapWad.h"
#include "TavikCore/Container/PictureHeader.h"
#include "Tavik_Zaza/Check/CheckJSON.h"
#include "Tavik_Zaza/Check/TextReview.h"

namespace tavik {

namespace {

constexpr std::array<std::string_view, 5> titles = {"The map's card", "The drawn map", "Texture", "Billboard",
                                                    "The ground's heights"};

using Uses = std::map<std::string, std::set<std::string>, std::less<>>;

// Which JSON files name each picture file name ("grass.png").
Uses pictureUses(const FileSet& files) {
  Uses uses;
  for (const auto& [file, bytes] : files) {
    if (!file.ends_with(".json") || file == MapWad::signaturesEntry) continue;
    auto root = CheckJSON::parse(bytes);
    if (!root) continue;
    TextReview::Steps steps;
    TextReview::walk(*root, steps, [&](const TextReview::Steps&, const std::string& text) {
      if (text.ends_with(".png") || text.ends_with(".jpg")) uses[text].insert(file);
    });
  }
  return uses;
}

std::string_view lastComponent(std::string_view path) {
  auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> usesOf(const Uses& uses, std::string_view path) {
  auto found = uses.find(lastComponent(path));
  if (found == uses.end()) return {};
  return {found->second.begin(), found->second.end()};
}

}  // namespace

std::string_view ReviewPicture::rawValue(Kind kind) {
  return titles[static_cast<std::size_t>(kind)];
}

std::optional<ReviewPicture::Kind> ReviewPicture::kindFromRaw(std::string_view raw) {
  for (std::size_t i = 0; i < titles.size(); ++i)
    if (titles[i] == raw) return static_cast<Kind>(i);
  return std::nullopt;
}

std::vector<ReviewPicture> ReviewPicture::all(const FileSet& files) {
  const Uses uses = pictureUses(files);
  std::vector<ReviewPicture> out;
  for (const auto& [path, bytes] : files) {
    auto kind = MapWad::kind(path);
    if (!kind) continue;
    ReviewPicture picture;
    picture.path = path;
    using Case = MapWad::Kind::Case;
    switch (kind->kind) {
      case Case::preview:
        picture.kind = Kind::card;
        picture.usedIn = {cardUse};
        break;
      case Case::chartPicture:
        picture.kind = Kind::chart;
        if (files.contains(std::string(ChartBook::entry))) picture.usedIn = {std::string(ChartBook::entry)};
        break;
      case Case::texture:
        picture.kind = Kind::texture;
        picture.usedIn = usesOf(uses, path);
        break;
      case Case::billboard:
        picture.kind = Kind::billboard;
        picture.usedIn = usesOf(uses, path);
        break;
      case Case::heights:
        picture.kind = Kind::heights;
        picture.usedIn = {MapWad::mapEntry};
        break;
      default:
        continue;
    }
    if (bytes) {
      picture.bytes = static_cast<std::int64_t>(bytes->size());
      if (auto size = PictureHeader::size(*bytes)) {
        picture.width = size->width;
        picture.height = size->height;
      }
    }
    out.push_back(std::move(picture));
  }
  std::stable_sort(out.begin(), out.end(), [](const ReviewPicture& a, const ReviewPicture& b) {
    return a.kind != b.kind ? a.kind < b.kind : a.path < b.path;
  });
  return out;
}

}  // namespace tavik
