#include "Tavik_Zaza/UI/LibrarySidebarModel.h"

#include <QVariantMap>

namespace tavik {

namespace {

QString qs(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

LibrarySidebarModel::LibrarySidebarModel(Studio& studio, EntryMenu::Reveal reveal, QObject* parent)
    : QAbstractListModel(parent), studio_(studio), reveal_(std::move(reveal)) {
  auto changed = [this](const auto&) { rebuild(); };
  auto& library = studio.library;
  watches_.push_back(library.mine.observe(changed));
  watches_.push_back(library.builtIn.observe(changed));
  watches_.push_back(library.examples.observe(changed));
  watches_.push_back(library.opened.observe(changed));
  watches_.push_back(studio.selection.observe(changed));
  watches_.push_back(studio.project.observe([this](const auto&) {
    watchProject();
    rebuild();
  }));
  watchProject();
  rows_ = build();
  selection_ = selection();
}

void LibrarySidebarModel::watchProject() {
  projectWatches_.clear();
  auto map = *studio_.project;
  if (!map) return;
  auto changed = [this](const auto&) { rebuild(); };
  projectWatches_.push_back(map->dirty.observe(changed));
  projectWatches_.push_back(map->source.observe(changed));
}

std::vector<LibrarySidebarModel::Row> LibrarySidebarModel::build() const {
  std::vector<Row> out;
  for (const auto& section : LibrarySidebarList::sections(studio_)) {
    out.push_back({"header", qs(section.title), {}, {}, {}, {}, false});
    if (section.hint) out.push_back({"hint", qs(*section.hint), {}, {}, {}, {}, false});
    for (const auto& row : section.rows)
      out.push_back({"entry", qs(row.entry.name), qs(row.secondLine.value_or("")), qs(row.help),
                     qs(row.symbol), qs(row.entry.id()), row.unsavedDot});
  }
  return out;
}

void LibrarySidebarModel::rebuild() {
  auto rows = build();
  if (rows != rows_) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
  }
  if (auto now = selection(); now != selection_) {
    selection_ = now;
    Q_EMIT selectionChanged();
  }
}

int LibrarySidebarModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant LibrarySidebarModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
  const auto& row = rows_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case RowKind:
      return row.kind;
    case Title:
    case Qt::DisplayRole:
      return row.title;
    case SecondLine:
      return row.secondLine;
    case Help:
      return row.help;
    case Symbol:
      return row.symbol;
    case Dot:
      return row.dot;
    case EntryID:
      return row.entryID;
  }
  return {};
}

QHash<int, QByteArray> LibrarySidebarModel::roleNames() const {
  return {{RowKind, "rowKind"}, {Title, "title"}, {SecondLine, "secondLine"}, {Help, "help"},
          {Symbol, "symbol"},   {Dot, "dot"},     {EntryID, "entryID"}};
}

QString LibrarySidebarModel::selection() const {
  return qs(studio_.selection->value_or(""));
}

void LibrarySidebarModel::select(const QString& id) {
  LibrarySidebarList::select(studio_, id.isEmpty() ? std::nullopt : std::optional(id.toStdString()));
}

QVariantList LibrarySidebarModel::menuItems(const QString& id) const {
  QVariantList out;
  auto entry = studio_.library.entry(id.toStdString());
  if (!entry) return out;
  for (const auto& item : EntryMenu::items(entry->kind))
    out.append(QVariantMap{{"action", qs(EntryMenu::rawValue(item.action))},
                           {"title", qs(item.title)},
                           {"destructive", item.destructive}});
  return out;
}

void LibrarySidebarModel::perform(const QString& id, const QString& action) {
  auto entry = studio_.library.entry(id.toStdString());
  if (!entry) return;
  for (const auto& item : EntryMenu::items(entry->kind))
    if (qs(EntryMenu::rawValue(item.action)) == action)
      return EntryMenu::perform(item.action, *entry, studio_, reveal_);
}

void LibrarySidebarModel::newMapFromGPX() {
  studio_.showingNewFromGPX.set(true);
}
void LibrarySidebarModel::newBlankMap() {
  studio_.showingNewMap.set(true);
}
void LibrarySidebarModel::openPanel() {
  studio_.showingOpenPanel.set(true);
}

}  // namespace tavik
