// The landmark book against the map: models, board pictures, routes and sign
// styles it names, and the kinds its avenue and faceAway landmarks point at.
#include "TavikCore/Books/LandmarkBook.h"

namespace tavik {

namespace {

struct Checker {
  const LandmarkBook::Names& models;
  const LandmarkBook::Names& textures;
  const LandmarkBook::Names& routes;
  const std::optional<LandmarkBook::Names>& signStyles;
  const LandmarkBook& book;
  std::vector<MapIssue>& issues;

  void error(const std::string& path, std::string message) {
    issues.push_back(MapIssue::error(LandmarkBook::file.issuePath(path), std::move(message)));
  }
  // A library's model ("library:name") is not looked up here.
  void model(const std::string& path, const std::string& reference) {
    if (reference.find(':') == std::string::npos && !models.contains(reference))
      error(path, quotedName(reference) + " isn't in models/ (or a library's, \"library:name\")");
  }
  void route(const std::string& path, const std::string& id) {
    if (!routes.contains(id)) error(path, quotedName(id) + " isn't one of the map's routes");
  }
  void routeList(const std::string& path, const std::vector<std::string>& ids) {
    for (const auto& id : ids) route(path, id);
  }

  void signs(const std::string& at, const std::vector<LandmarkBook::Sign>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string path = JSONValue::elementPath(at + ".signs", i);
      routeList(path + ".routes", list[i].routes);
      if (!signStyles)
        error(path, "a sign needs the map's sign kit, signs.json, which isn't there");
      else if (!signStyles->contains(list[i].style))
        error(path + ".style", quotedName(list[i].style) + " isn't one of signs.json's styles");
    }
  }

  void landmark(const std::string& kind, const LandmarkBook::Landmark& l) {
    const std::string at = "landmarks." + kind;
    if (l.model) model(at + ".model", *l.model);
    if (l.table) model(at + ".table", *l.table);
    for (const auto& [id, fitted] : l.fitted) {
      route(at + ".fitted", id);
      for (const auto& reference : fitted) model(at + ".fitted." + id, reference);
    }
    if (l.place == LandmarkBook::Placing::faceAway && l.from && !book.landmarks.contains(*l.from))
      error(at + ".from", quotedName(*l.from) + " isn't one of the book's landmarks");
    signs(at, l.signs);
    if (l.board)
      for (const auto& texture : l.board->textures)
        if (!textures.contains(texture))
          error(at + ".board.textures", quotedName(texture) + " isn't in textures/");
  }

  void avenueEnd(const std::string& path, const std::string& kind) {
    if (!book.landmarks.contains(kind))
      issues.push_back(MapIssue::warning(
          LandmarkBook::file.issuePath(path),
          quotedName(kind) + " isn't one of the book's landmarks, so the avenue is never ridden"));
  }

  void run() {
    for (const auto& [kind, l] : book.landmarks) landmark(kind, l);
    for (std::size_t i = 0; i < book.boats.size(); ++i)
      model(JSONValue::elementPath("boats", i), book.boats[i]);
    if (book.avenue) {
      avenueEnd("avenue.from", book.avenue->from);
      avenueEnd("avenue.to", book.avenue->to);
    }
    for (std::size_t i = 0; i < book.placed.size(); ++i) {
      const std::string path = JSONValue::elementPath("placed", i);
      model(path + ".model", book.placed[i].model);
      if (book.placed[i].far) model(path + ".far", *book.placed[i].far);
      routeList(path + ".routes", book.placed[i].routes);
    }
    for (std::size_t i = 0; i < book.sites.size(); ++i)
      routeList(JSONValue::elementPath("sites", i) + ".routes", book.sites[i].routes);
  }
};

}  // namespace

LandmarkBook::Checked LandmarkBook::check(ByteView data, const Names& models, const Names& textures,
                                          const Names& routes, const std::optional<Names>& signStyles) {
  auto checked = file.check([&] { return read(data); });
  if (checked.book) Checker{models, textures, routes, signStyles, *checked.book, checked.issues}.run();
  return checked;
}

}  // namespace tavik
