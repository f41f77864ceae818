#include "TavikCore/Books/RoadsideBoards.h"

#include <algorithm>
#include <vector>

#include "TavikCore/Community/MapText.h"
#include "TavikCore/Models/MapProps.h"

namespace tavik {

const BookFile RoadsideBoards::file{"viewpoints.json", 65'536, {6, 2'000, 256}, "64 KB"};

namespace {

RoadsideBoards::Board board(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  RoadsideBoards::Board b;
  b.model =
      book::needText(f, "model", MapProps::validRef, "a model is its name in models/ or \"library:name\"");
  const auto names = f.strings("names");
  if (names.size() != 2) book::fail(f.at("names"), "two names: the board's right-hand arm, then its left");
  for (std::size_t i = 0; i < 2; ++i) {
    if (auto problem = MapText::problem(names[i], MapText::Kind::label))
      book::fail(JSONValue::elementPath(f.at("names"), i), *problem);
    b.names[i] = names[i];
  }
  refuseUnknownKeys(f, "isn't a field of a board (model, names)");
  return b;
}

std::map<Biome, RoadsideBoards::Board> boards(JSONFields& top, std::string_view key) {
  std::map<Biome, RoadsideBoards::Board> out;
  const JSONObject* object = book::keyed(top, key, "expected { \"coast\": { \u2026 } }, by country", {});
  if (!object) return out;
  book::eachEntry(*object, top.at(key),
                  [&](const std::string& name, const JSONValue& value, const std::string& path) {
                    const Biome biome = book::biome(name, path);
                    out[biome] = board(value, path);
                  });
  return out;
}

// The boards by the biome's case name, the order the check reports in.
std::vector<std::pair<std::string_view, const RoadsideBoards::Board*>> byName(
    const std::map<Biome, RoadsideBoards::Board>& boards) {
  std::vector<std::pair<std::string_view, const RoadsideBoards::Board*>> out;
  for (const auto& [biome, b] : boards) out.emplace_back(fileName(biome), &b);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

RoadsideBoards RoadsideBoards::read(ByteView data) {
  return file.read<RoadsideBoards>(data, "isn't a field of viewpoints.json (viewpoints, picnics)",
                                   [](JSONFields& top, RoadsideBoards& b) {
                                     b.viewpoints = boards(top, "viewpoints");
                                     b.picnics = boards(top, "picnics");
                                   });
}

RoadsideBoards::Checked RoadsideBoards::check(ByteView data,
                                              const std::set<std::string, std::less<>>& models) {
  Checked out = file.check([&] { return read(data); });
  if (!out.book) return out;
  using Sort = std::pair<std::string_view, const std::map<Biome, Board>*>;
  for (const auto& [key, boards] :
       std::array<Sort, 2>{{{"viewpoints", &out.book->viewpoints}, {"picnics", &out.book->picnics}}})
    for (const auto& [name, b] : byName(*boards)) {
      if (b->model.find(':') != std::string::npos || models.contains(b->model)) continue;
      out.issues.push_back(
          MapIssue::error(file.issuePath(std::string(key) + "." + std::string(name) + ".model"),
                          quotedName(b->model) + " isn't in models/ (or a library's, \"library:name\")"));
    }
  return out;
}

}  // namespace tavik
