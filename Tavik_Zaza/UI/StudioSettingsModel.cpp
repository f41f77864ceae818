#include "Tavik_Zaza/UI/StudioSettingsModel.h"

#include "Tavik_Zaza/Library/Library.h"

namespace tavik {

namespace {

QString qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

}  // namespace

StudioSettingsModel::StudioSettingsModel(AuthorKey& authorKey, UserDefaults& defaults,
                                         std::filesystem::path libraryFolder, Platform platform,
                                         QObject* parent)
    : LiveProperties(parent),
      form_(authorKey, defaults),
      libraryFolder_(std::move(libraryFolder)),
      platform_(std::move(platform)) {
  keyWatch_ = authorKey.didChange.observe([this](std::int64_t) {
    form_.lookUp();
    refresh();
  });
  refresh();
}

QString StudioSettingsModel::name() const {
  return qs(form_.name);
}

void StudioSettingsModel::setName(const QString& text) {
  form_.setName(text.toStdString());
  refresh();
}

QString StudioSettingsModel::nameProblem() const {
  return qs(form_.nameProblem().value_or(""));
}
QString StudioSettingsModel::shortName() const {
  return qs(form_.shortName());
}
QString StudioSettingsModel::publicKey() const {
  return qs(form_.publicKey());
}
QString StudioSettingsModel::problem() const {
  return qs(form_.problem.value_or(""));
}
QString StudioSettingsModel::keyFooter() const {
  return qs(form_.footer());
}
QString StudioSettingsModel::libraryPath() const {
  return qs(Library::displayPath(libraryFolder_.string()));
}

void StudioSettingsModel::make() {
  form_.make();
  refresh();
}

void StudioSettingsModel::startImport() {
  form_.importing = true;
  refresh();
}

void StudioSettingsModel::importChosen(const QUrl& file) {
  if (file.isEmpty() || !file.isLocalFile())
    form_.chose(std::nullopt);
  else
    form_.chose(std::filesystem::path(file.toLocalFile().toStdString()));
  refresh();
}

void StudioSettingsModel::startExport() {
  form_.startExport();
  refresh();
}

void StudioSettingsModel::exportChosen(const QUrl& file) {
  if (file.isEmpty() || !file.isLocalFile())
    form_.exportingKey.reset();
  else
    form_.exportTo(file.toLocalFile().toStdString());
  refresh();
}

void StudioSettingsModel::askDelete() {
  form_.confirmingDelete = true;
  refresh();
}

void StudioSettingsModel::deleteKey() {
  form_.deleteKey();
  refresh();
}

void StudioSettingsModel::cancelDelete() {
  form_.confirmingDelete = false;
  refresh();
}

void StudioSettingsModel::replace() {
  form_.replace();
  refresh();
}

void StudioSettingsModel::cancelReplace() {
  form_.cancelReplace();
  refresh();
}

void StudioSettingsModel::copyPublicKey() {
  if (form_.key && platform_.copy) platform_.copy(publicKey());
}

void StudioSettingsModel::revealLibrary() {
  if (platform_.reveal) platform_.reveal(libraryFolder_);
}

}  // namespace tavik
