// The folder check's stage over what skins put on the rider: the armour
// models' triangles, the rider still showing through a hiding skin, the
// theme's own skin and the jersey pictures' widths.
#include <algorithm>

#include "TavikCore/Check/MapFolderStages.h"
#include "TavikCore/Models/QuotedName.h"
#include "TavikFoundation/Text/DigitGrouping.h"

namespace tavik {

namespace {

using Part = MapSkin::Part;
using Piece = MapSkin::Piece;

std::int64_t countOf(const std::map<std::string, std::int64_t>& table, const std::string& name) {
  auto found = table.find(name);
  return found == table.end() ? 0 : found->second;
}

// The attachments in ascending order of their parts' raw texts.
std::vector<std::pair<std::string_view, std::string>> byRawText(const MapSkin& skin) {
  std::vector<std::pair<std::string_view, std::string>> parts;
  for (const auto& [part, model] : skin.attach) parts.emplace_back(rawValue(part), model);
  std::sort(parts.begin(), parts.end());
  return parts;
}

void tooMany(const std::string& path, const std::string& what, std::int64_t total, std::int64_t limit,
             std::vector<MapIssue>& issues) {
  if (total > limit)
    issues.push_back(MapIssue::error(path, what + DigitGrouping::format(total) +
                                               " triangles together; at most " +
                                               DigitGrouping::format(limit) + " a rider"));
}

void triangleTotals(const std::string& id, const MapSkin& skin, const MapReport& report,
                    std::vector<MapIssue>& issues) {
  std::int64_t main = 0, far = 0, distant = 0;
  auto path = "skins/" + id + ".json attach";
  for (const auto& [part, model] : byRawText(skin)) {
    if (!std::binary_search(report.models.begin(), report.models.end(), model)) {
      issues.push_back(
          MapIssue::error(path + "." + std::string(part), quotedName(model) + " isn't in models/"));
      continue;
    }
    main += countOf(report.triangles, model);
    far += countOf(report.farTriangles, model);
    distant += countOf(report.lighterTriangles, model + ".distant");
  }
  tooMany(path, "its models are ", main, MapSkin::maxAttachTriangles, issues);
  tooMany(path, "their far versions are ", far, MapSkin::maxAttachFarTriangles, issues);
  tooMany(path, "their distant versions are ", distant, MapSkin::maxAttachDistantTriangles, issues);
}

// The rider's pieces that armour on `parts` leaves showing, as raw texts.
std::string showing(const std::set<Part>& parts) {
  auto covered = MapSkin::covers(parts);
  std::string list;
  for (const auto& piece : allCases<Piece>())
    if (!covered.contains(piece)) list += (list.empty() ? "" : ", ") + std::string(rawValue(piece));
  return list;
}

void riderShowing(const std::string& id, const MapSkin& skin, const MapReport& report,
                  std::vector<MapIssue>& issues) {
  std::set<Part> close, far, distant;
  for (const auto& [part, model] : skin.attach) {
    if (!std::binary_search(report.models.begin(), report.models.end(), model)) continue;
    close.insert(part);
    if (report.farTriangles.contains(model)) far.insert(part);
    if (report.lighterTriangles.contains(model + ".distant")) distant.insert(part);
  }
  const std::pair<const char*, const std::set<Part>*> views[] = {
      {"close to", &close},
      {"from 15 m (the far versions)", &far},
      {"beyond 60 m (the distant versions)", &distant}};
  for (const auto& [view, parts] : views)
    if (auto list = showing(*parts); !list.empty())
      issues.push_back(MapIssue::warning(
          "skins/" + id + ".json hides",
          "Tavik's rider still shows " + std::string(view) + " where the armour doesn't cover it: " + list));
}

void jerseyWidth(const std::string& id, const char* field, const std::optional<std::string>& texture,
                 const MapReport& report, std::vector<MapIssue>& issues) {
  if (!texture) return;
  auto found = report.textures.find(*texture);
  if (found == report.textures.end() || found->second == 512) return;
  issues.push_back(MapIssue::warning(
      "skins/" + id + ".json " + field,
      *texture + " is " + std::to_string(found->second) + " px; jersey textures are 512 px"));
}

}  // namespace

void MapFolderStages::attachments(MapReport& report) {
  auto& issues = report.issues;
  for (const auto& [id, skin] : report.skins)
    if (!skin.attach.empty()) triangleTotals(id, skin, report, issues);
  for (const auto& [id, skin] : report.skins)
    if (skin.hides) riderShowing(id, skin, report, issues);
  if (report.theme && report.theme->youWear && !report.skins.contains(*report.theme->youWear))
    issues.push_back(MapIssue::error(
        "theme.json youWear",
        quotedName(*report.theme->youWear) + " isn't one of the map's skins (skins/<name>.json)"));
  for (const auto& [id, skin] : report.skins)
    jerseyWidth(id, "jerseyTexture", skin.jerseyTexture, report, issues);
  for (const auto& [id, skin] : report.skins) jerseyWidth(id, "jerseyTint", skin.jerseyTint, report, issues);
}

}  // namespace tavik
