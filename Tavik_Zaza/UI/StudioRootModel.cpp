#include "Tavik_Zaza/UI/StudioRootModel.h"

#include <filesystem>

#include "TavikCore/Container/MapWad.h"

namespace tavik {

namespace {

QString qs(const std::string& text) {
  return QString::fromStdString(text);
}
std::filesystem::path pathOf(const QUrl& url) {
  return url.toLocalFile().toStdString();
}

template <class T>
void watch(std::vector<Subscription>& into, Observable<T>& value, const std::function<void()>& changed) {
  into.push_back(value.observe([changed](const T&) { changed(); }));
}

}  // namespace

StudioRootModel::StudioRootModel(Studio& studio, MainQueue& queue, QObject* parent)
    : LiveProperties(parent), studio_(studio), noticeTimer_(studio, queue) {
  auto changed = [this] { refresh(); };
  watch(watches_, studio.project, [this] {
    watchProject();
    refresh();
  });
  watch(watches_, studio.opening, changed);
  watch(watches_, studio.packing, changed);
  watch(watches_, studio.mode, changed);
  watch(watches_, studio.openError, changed);
  watch(watches_, studio.notice, changed);
  watch(watches_, studio.renaming, changed);
  watch(watches_, studio.confirmingRevert, changed);
  watch(watches_, studio.showingOpenPanel, changed);
  watch(watches_, studio.showingNewMap, changed);
  watch(watches_, studio.showingNewFromGPX, changed);
  watch(watches_, studio.pendingGPX, changed);
  watch(watches_, studio.exporting, changed);
  watch(watches_, studio.showingSettings, changed);
  watchProject();
  refresh();
}

void StudioRootModel::watchProject() {
  projectWatches_.clear();
  if (auto map = *studio_.project) watch(projectWatches_, map->report, [this] { refresh(); });
}

QString StudioRootModel::windowTitle() const {
  auto map = *studio_.project;
  return map ? qs(map->name()) : QStringLiteral("Tavik Zaza");
}

QString StudioRootModel::projectKey() const {
  auto map = *studio_.project;
  return map ? qs(map->id().uuidString()) : QString();
}

QString StudioRootModel::openingName() const {
  return *studio_.opening ? qs((*studio_.opening)->name) : QString();
}
QString StudioRootModel::packingName() const {
  return qs(studio_.packing->value_or(""));
}
QString StudioRootModel::mode() const {
  return qs(std::string(WorkspaceModes::rawValue(*studio_.mode)));
}

void StudioRootModel::setMode(const QString& raw) {
  if (auto wanted = WorkspaceModes::fromRaw(raw.toStdString())) studio_.mode.set(*wanted);
}

QString StudioRootModel::openError() const {
  return qs(studio_.openError->value_or(""));
}
QString StudioRootModel::noticeText() const {
  return *studio_.notice ? qs((*studio_.notice)->text) : QString();
}
QString StudioRootModel::noticeKey() const {
  return *studio_.notice ? qs((*studio_.notice)->id.uuidString()) : QString();
}
bool StudioRootModel::noticeUndo() const {
  return *studio_.notice && (*studio_.notice)->undo;
}
QString StudioRootModel::renamingName() const {
  return *studio_.renaming ? qs((*studio_.renaming)->name) : QString();
}

QString StudioRootModel::revertMessage() const {
  auto map = *studio_.project;
  auto name = map ? map->name() : std::string("the map");
  return qs("Puts \u201C" + name + "\u201D back as it was when you opened it. You can undo this.");
}

QString StudioRootModel::pendingGPXName() const {
  return *studio_.pendingGPX ? qs((*studio_.pendingGPX)->filename().string()) : QString();
}

QString StudioRootModel::exportFileName() const {
  return *studio_.exporting ? qs((*studio_.exporting)->fileName) : QString();
}

void StudioRootModel::clearError() {
  studio_.openError.set(std::nullopt);
}
void StudioRootModel::undoNotice() {
  NoticeTimer::undo(studio_);
}
void StudioRootModel::dismissNotice() {
  studio_.notice.set(std::nullopt);
}

void StudioRootModel::renameTo(const QString& name) {
  if (auto entry = *studio_.renaming) studio_.rename(*entry, name.toStdString());
  studio_.renaming.set(std::nullopt);
}

void StudioRootModel::cancelRename() {
  studio_.renaming.set(std::nullopt);
}

void StudioRootModel::revert() {
  if (auto map = *studio_.project) map->revertToOpened();
  studio_.confirmingRevert.set(false);
}

void StudioRootModel::cancelRevert() {
  studio_.confirmingRevert.set(false);
}
void StudioRootModel::cancelPacking() {
  studio_.cancelPacking();
}

bool StudioRootModel::drop(const QList<QUrl>& urls) {
  for (const auto& url : urls)
    if (url.isLocalFile()) studio_.openFile(pathOf(url));
  return !urls.isEmpty();
}

void StudioRootModel::openPanelChose(const QUrl& url) {
  studio_.showingOpenPanel.set(false);
  auto path = pathOf(url);
  if (path.filename() == MapWad::mapEntry) path = path.parent_path();
  studio_.openFile(path);
}

void StudioRootModel::openPanelClosed() {
  studio_.showingOpenPanel.set(false);
}

void StudioRootModel::exportTo(const QUrl& url) {
  auto document = *studio_.exporting;
  if (!document) return;
  auto path = pathOf(url);
  try {
    document->write(path);
    studio_.notice.set(StudioNotice::make("Exported \u201C" + path.filename().string() + "\u201D."));
  } catch (const std::exception& error) {
    studio_.openError.set(std::string("The map couldn't be exported: ") + error.what());
  }
  studio_.exporting.set(std::nullopt);
}

void StudioRootModel::exportClosed() {
  studio_.exporting.set(std::nullopt);
}

void StudioRootModel::settingsShown() {
  studio_.showingSettings.set(false);
}

void StudioRootModel::closeNewMapSheets() {
  studio_.showingNewMap.set(false);
  studio_.showingNewFromGPX.set(false);
  studio_.pendingGPX.set(std::nullopt);
}

}  // namespace tavik
