#include "Tavik_Zaza/UI/StudioCommandsModel.h"

namespace tavik {

namespace {

QString qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

QString keyOf(const StudioCommands::Item& item) {
  auto key = qs(StudioCommands::rawValue(item.command));
  if (item.mode) key += "." + qs(WorkspaceModes::rawValue(*item.mode));
  return key;
}

}  // namespace

StudioCommandsModel::StudioCommandsModel(Studio& studio, EntryMenu::Reveal reveal, QObject* parent)
    : LiveProperties(parent), studio_(studio), commands_(studio, std::move(reveal)) {
  auto changed = [this](const auto&) { refresh(); };
  watches_.push_back(studio.project.observe([this](const auto&) {
    watchProject();
    refresh();
  }));
  watches_.push_back(studio.selection.observe(changed));
  watches_.push_back(studio.mode.observe(changed));
  watches_.push_back(studio.library.recent.observe(changed));
  watches_.push_back(studio.library.lastChange.observe(changed));
  watchProject();
  refresh();
}

void StudioCommandsModel::watchProject() {
  projectWatches_.clear();
  auto map = *studio_.project;
  if (!map) return;
  auto changed = [this](const auto&) { refresh(); };
  projectWatches_.push_back(map->source.observe(changed));
  projectWatches_.push_back(map->files.observe(changed));
  projectWatches_.push_back(map->lastChange.observe(changed));
}

QVariantMap StudioCommandsModel::items() const {
  QVariantMap out;
  for (const auto& group : commands_.groups())
    for (const auto& item : group)
      out.insert(
          keyOf(item),
          QVariantMap{{"title", qs(item.title)}, {"shortcut", qs(item.shortcut)}, {"enabled", item.enabled}});
  return out;
}

QStringList StudioCommandsModel::recent() const {
  QStringList out;
  for (const auto& entry : *studio_.library.recent) out.append(qs(entry.name));
  return out;
}

void StudioCommandsModel::perform(const QString& key) {
  for (const auto& group : commands_.groups())
    for (const auto& item : group)
      if (keyOf(item) == key) {
        commands_.perform(item.command, item.mode);
        refresh();
        return;
      }
}

void StudioCommandsModel::openRecent(int index) {
  if (index >= 0) commands_.openRecent(static_cast<std::size_t>(index));
}

}  // namespace tavik
