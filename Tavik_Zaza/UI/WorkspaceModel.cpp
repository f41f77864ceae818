#include "Tavik_Zaza/UI/WorkspaceModel.h"

#include <QVariantMap>

#include "Tavik_Zaza/Studio/SaveStatus.h"
#include "Tavik_Zaza/Studio/StatusTexts.h"

namespace tavik {

namespace {

QString qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

std::optional<StatusTexts::Counts> countsOf(const std::shared_ptr<MapProject>& map) {
  if (!map || !*map->report) return std::nullopt;
  return StatusTexts::Counts{map->errors().size(), map->warnings().size()};
}

}  // namespace

WorkspaceModel::WorkspaceModel(Studio& studio, std::function<void(const QString&)> copy, QObject* parent)
    : LiveProperties(parent), studio_(studio), copy_(std::move(copy)) {
  watches_.push_back(studio.project.observe([this](const auto&) {
    watchProject();
    refresh();
  }));
  watchProject();
  refresh();
}

void WorkspaceModel::watchProject() {
  projectWatches_.clear();
  auto map = *studio_.project;
  if (!map) return;
  auto changed = [this](const auto&) { refresh(); };
  projectWatches_.push_back(map->report.observe(changed));
  projectWatches_.push_back(map->checking.observe(changed));
  projectWatches_.push_back(map->saveState.observe(changed));
  projectWatches_.push_back(map->source.observe(changed));
}

QVariantList WorkspaceModel::modes() {
  QVariantList out;
  for (auto mode : WorkspaceModes::all)
    out.append(QVariantMap{{"raw", qs(WorkspaceModes::rawValue(mode))},
                           {"title", qs(WorkspaceModes::title(mode))},
                           {"help", qs(WorkspaceModes::help(mode))}});
  return out;
}

bool WorkspaceModel::readOnly() const {
  auto map = *studio_.project;
  return map && !map->source->isFolder();
}

QString WorkspaceModel::saveWord() const {
  auto map = *studio_.project;
  return map ? qs(SaveStatus::word(*map->saveState)) : QString();
}

QString WorkspaceModel::saveIcon() const {
  auto map = *studio_.project;
  return map ? qs(SaveStatus::icon(*map->saveState)) : QString();
}

QString WorkspaceModel::saveHelp() const {
  auto map = *studio_.project;
  return map ? qs(SaveStatus::text(*map)) : QString();
}

bool WorkspaceModel::hasReport() const {
  return countsOf(*studio_.project).has_value();
}
int WorkspaceModel::errorCount() const {
  return static_cast<int>(countsOf(*studio_.project).value_or(StatusTexts::Counts{}).errors);
}
int WorkspaceModel::warningCount() const {
  return static_cast<int>(countsOf(*studio_.project).value_or(StatusTexts::Counts{}).warnings);
}
bool WorkspaceModel::checking() const {
  auto map = *studio_.project;
  return map && *map->checking;
}
QString WorkspaceModel::checkLabel() const {
  return qs(StatusTexts::checkLabel(countsOf(*studio_.project)));
}
QString WorkspaceModel::checkHelp() const {
  return qs(StatusTexts::checkHelp(countsOf(*studio_.project)));
}

std::optional<std::string> WorkspaceModel::mapID() const {
  auto map = *studio_.project;
  return map ? map->checkedID() : std::nullopt;
}

QString WorkspaceModel::mapIDLabel() const {
  return qs(StatusTexts::mapIDLabel(mapID()));
}
QString WorkspaceModel::mapIDHelp() const {
  return qs(StatusTexts::mapIDHelp(mapID()));
}
bool WorkspaceModel::hasMapID() const {
  return mapID().has_value();
}

void WorkspaceModel::editCopy() {
  studio_.editCopy();
}
void WorkspaceModel::showCheck() {
  studio_.mode.set(WorkspaceMode::check);
}

void WorkspaceModel::copyMapID() {
  auto id = mapID();
  if (!id) return;
  if (copy_) copy_(QString::fromStdString(*id));
  studio_.notice.set(StudioNotice::make(StatusTexts::mapIDCopiedNotice(*id)));
}

}  // namespace tavik
