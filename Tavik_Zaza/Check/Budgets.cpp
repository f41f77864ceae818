#include "Tavik_Zaza/Check/Budgets.h"

#include "TavikCore/Check/IssueNumbers.h"
#include "TavikCore/Container/MapLimits.h"
#include "TavikCore/Container/MapWad.h"
#include "TavikCore/Models/MapProps.h"
#include "TavikCore/Models/ModelMaterials.h"
#include "TavikCore/Models/OBJLimits.h"
#include "TavikFoundation/Text/DigitGrouping.h"

namespace tavik {

namespace {

const MapWadLimits& wadLimits = MapWadLimits::standard;

std::string plain(std::int64_t n) {
  return std::to_string(n);
}
std::string grouped(std::int64_t n) {
  return DigitGrouping::format(n);
}
double real(std::int64_t n) {
  return static_cast<double>(n);
}

BudgetRow counted(std::string title, std::int64_t used, std::int64_t limit, std::string detail,
                  std::string (*write)(std::int64_t)) {
  return {std::move(title),  real(used), real(limit), write(used) + " of " + write(limit),
          std::move(detail), true};
}

BudgetRow sized(std::string title, double used, double limit, std::string detail) {
  return {std::move(title),  used, limit, Budgets::mb(used) + " of " + Budgets::mb(limit),
          std::move(detail), true};
}

BudgetRow triangles(std::string title, std::int64_t used, std::int64_t limit, std::string detail) {
  BudgetRow row = counted(std::move(title), used, limit, std::move(detail), grouped);
  row.amount += " triangles";
  return row;
}

// The entry with the most, the first met among equals.
template <class Entries>
std::optional<std::pair<std::string, std::int64_t>> largest(const Entries& entries) {
  std::optional<std::pair<std::string, std::int64_t>> kept;
  for (const auto& [name, count] : entries)
    if (!kept || count > kept->second) kept = {name, count};
  return kept;
}

BudgetRow unzipped(const FileSet& files) {
  std::string detail;
  if (auto biggest = Budgets::biggestFile(files))
    detail = "Largest file: " + biggest->first + ", " + Budgets::mb(real(biggest->second));
  return sized("Unzipped", real(MapFiles::totalBytes(files)), real(wadLimits.zip.totalRawBytes), detail);
}

BudgetRow routes(const MapReport& report) {
  std::string detail;
  for (const auto& route : report.routes) {
    if (!detail.empty()) detail += " \u00B7 ";
    detail += route.name + " " + IssueNumbers::format("%.1f km", route.lapLength / 1000);
  }
  std::int64_t count = report.file ? static_cast<std::int64_t>(report.file->routes.size()) : 0;
  return counted("Routes", count, MapLimits::standard.routes, detail, plain);
}

BudgetRow models(const MapReport& report) {
  std::int64_t total = 0;
  for (const auto& [name, count] : report.triangles) total += count;
  std::string detail =
      report.models.empty() ? "No models of its own" : grouped(total) + " triangles in all, each model once";
  return counted("Models", report.modelFamilies, wadLimits.models, detail, plain);
}

std::optional<BudgetRow> largestModel(const MapReport& report) {
  auto biggest = largest(report.triangles);
  if (!biggest) return std::nullopt;
  return triangles("Largest model", biggest->second, OBJLimits::model.triangles, biggest->first);
}

std::optional<BudgetRow> largestLighter(const MapReport& report) {
  std::vector<std::pair<std::string, std::int64_t>> versions;
  for (const auto& [name, count] : report.farTriangles) versions.emplace_back(name + ".far", count);
  for (const auto& [name, count] : report.lighterTriangles) versions.emplace_back(name, count);
  auto biggest = largest(versions);
  if (!biggest) return std::nullopt;
  return triangles("Largest lighter version", biggest->second, OBJLimits::far.triangles,
                   biggest->first + " (" + plain(static_cast<std::int64_t>(report.farTriangles.size())) +
                       " far versions)");
}

bool decoded(const ReviewPicture& picture) {
  return picture.kind == ReviewPicture::Kind::texture || picture.kind == ReviewPicture::Kind::billboard;
}

BudgetRow textures(const std::vector<ReviewPicture>& pictures) {
  std::int64_t count = 0, boards = 0;
  for (const auto& picture : pictures) {
    count += picture.kind == ReviewPicture::Kind::texture;
    boards += picture.kind == ReviewPicture::Kind::billboard;
  }
  std::string detail;
  if (boards > 0)
    detail = "and " + plain(boards) + " billboard picture" + (boards == 1 ? "" : "s") + " (of " +
             plain(wadLimits.textures) + ")";
  return counted("Textures", count, wadLimits.textures, detail, plain);
}

// Pixels times four bytes, worked in floating point: the sides come from
// the pictures' headers, which any file may claim.
BudgetRow textureMemory(const std::vector<ReviewPicture>& pictures) {
  double bytes = 0, mostPixels = -1;
  const ReviewPicture* biggest = nullptr;
  for (const auto& picture : pictures) {
    if (!decoded(picture)) continue;
    double pixels = real(picture.width) * real(picture.height);
    bytes += pixels * 4;
    if (pixels > mostPixels) {
      mostPixels = pixels;
      biggest = &picture;
    }
  }
  std::string detail = "Decoded, 4 bytes a pixel";
  if (biggest) {
    auto slash = biggest->path.rfind('/');
    detail = "Largest: " + biggest->path.substr(slash == std::string::npos ? 0 : slash + 1) + ", " +
             plain(biggest->width) + " \u00D7 " + plain(biggest->height) + " px";
  }
  return sized("Texture memory", bytes, real(wadLimits.textureBytes), detail);
}

void placements(const FileSet& files, std::vector<BudgetRow>& rows) {
  auto props = Budgets::props(files);
  if (!props) return;
  const auto& limits = MapProps::Limits::standard;
  rows.push_back(counted("Placements", static_cast<std::int64_t>(props->props.size()), wadLimits.props,
                         "In props.json", grouped));
  std::int64_t copies = 0, biggestScatter = 0;
  for (const auto& placement : props->props) {
    const auto* scatter = std::get_if<MapProps::Scatter>(&placement.place);
    copies += scatter ? scatter->count : 1;
    if (scatter) biggestScatter = std::max(biggestScatter, scatter->count);
  }
  std::string detail = biggestScatter > 0
                           ? "Largest scatter: " + grouped(biggestScatter) + " of " + grouped(limits.scatter)
                           : "Each placement counts once, a scatter its copies";
  rows.push_back(counted("Copies placed", copies, limits.copies, detail, grouped));
}

std::int64_t countPaths(const FileSet& files, bool (*keep)(const std::string&)) {
  std::int64_t count = 0;
  for (const auto& entry : files) count += keep(entry.first);
  return count;
}

bool isScene(const std::string& path) {
  auto kind = MapWad::kind(path);
  return kind && kind->kind == MapWad::Kind::Case::scene;
}
bool isSkin(const std::string& path) {
  return path.starts_with("skins/");
}

std::optional<BudgetRow> materials(const FileSet& files) {
  auto bytes = MapFiles::find(files, "materials.json");
  if (!bytes) return std::nullopt;
  try {
    auto count = static_cast<std::int64_t>(ModelMaterials::read(*bytes).materials.size());
    return BudgetRow{"Materials",
                     real(count),
                     real(wadLimits.materials),
                     plain(count) + " of " + grouped(wadLimits.materials),
                     "",
                     true};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<BudgetRow> heightGrid(const MapReport& report) {
  if (!report.heights) return std::nullopt;
  const auto& grid = *report.heights;
  return BudgetRow{"Height grid",
                   real(grid.width) * real(grid.height),
                   real(Budgets::heightSamples),
                   grouped(grid.width) + " \u00D7 " + grouped(grid.height) + " samples",
                   IssueNumbers::format("Every %g m, ", grid.cell) + Budgets::mb(real(grid.bytes)) +
                       IssueNumbers::format(" in memory; up to %.1f m from the roads", grid.roadGap),
                   true};
}

BudgetRow submission(std::int64_t packed, const std::string& email) {
  std::string detail = packed <= Budgets::submitBytes
                           ? "\u201CSubmit to gallery\u201D in the app takes it"
                           : "Too big for \u201CSubmit to gallery\u201D in the app: email it to " +
                                 (email.empty() ? std::string("the gallery") : email) + " instead";
  return {"Submit from Tavik",
          real(packed),
          real(Budgets::submitBytes),
          Budgets::mb(real(packed)) + " of 4 MB",
          detail,
          false};
}

template <class Row>
void add(std::vector<BudgetRow>& rows, Row&& row) {
  if (row) rows.push_back(std::move(*row));
}

}  // namespace

std::string Budgets::mb(double bytes) {
  if (bytes > 0 && bytes < 104857.6) return IssueNumbers::format("%.0f KB", bytes / 1024);
  return IssueNumbers::format("%.1f MB", bytes / 1048576);
}

std::optional<MapProps> Budgets::props(const FileSet& files) {
  auto bytes = MapFiles::find(files, "props.json");
  if (!bytes) return std::nullopt;
  try {
    return MapProps::read(*bytes, MapProps::Limits::standard);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<std::pair<std::string, std::int64_t>> Budgets::biggestFile(const FileSet& files) {
  std::optional<std::pair<std::string, std::int64_t>> kept;
  for (const auto& [path, bytes] : files) {
    auto size = bytes ? static_cast<std::int64_t>(bytes->size()) : 0;
    if (!kept || size > kept->second) kept = {path, size};
  }
  return kept;
}

std::vector<BudgetRow> Budgets::rows(const FileSet& files, const MapReport& report,
                                     std::optional<std::int64_t> packed,
                                     const std::optional<std::vector<ReviewPicture>>& pictures,
                                     const std::string& submissionEmail) {
  std::vector<ReviewPicture> gathered;
  if (!pictures) gathered = ReviewPicture::all(files);
  const auto& shown = pictures ? *pictures : gathered;
  std::vector<BudgetRow> rows;
  if (packed)
    rows.push_back(sized("Map file", real(*packed), real(wadLimits.zip.fileBytes), "The .tavikwad, zipped"));
  rows.push_back(unzipped(files));
  rows.push_back(counted("Files", static_cast<std::int64_t>(files.size()), wadLimits.zip.files, "", grouped));
  rows.push_back(routes(report));
  rows.push_back(models(report));
  add(rows, largestModel(report));
  add(rows, largestLighter(report));
  rows.push_back(textures(shown));
  rows.push_back(textureMemory(shown));
  placements(files, rows);
  if (std::int64_t scenes = countPaths(files, isScene); scenes > 0)
    rows.push_back(counted("Scenes", scenes, wadLimits.scenes, "", plain));
  if (!report.skins.empty() || countPaths(files, isSkin) > 0)
    rows.push_back(counted("Skins", countPaths(files, isSkin), wadLimits.skins, "", plain));
  if (files.contains("cast.json")) {
    std::string names;
    for (const auto& rider : report.cast) names += (names.empty() ? "" : ", ") + rider.name;
    rows.push_back(
        counted("Cast", static_cast<std::int64_t>(report.cast.size()), wadLimits.castRiders, names, plain));
  }
  add(rows, materials(files));
  add(rows, heightGrid(report));
  if (packed) rows.push_back(submission(*packed, submissionEmail));
  return rows;
}

}  // namespace tavik
