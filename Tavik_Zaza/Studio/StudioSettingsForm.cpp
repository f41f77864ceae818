#include "Tavik_Zaza/Studio/StudioSettingsForm.h"

#include "Tavik_Zaza/Settings/StudioSettings.h"

namespace tavik {

StudioSettingsForm::StudioSettingsForm(AuthorKey& authorKey, UserDefaults& defaults)
    : authorKey_(authorKey), defaults_(defaults) {
  name = defaults_.string(StudioSettings::authorNameKey).value_or("");
  lookUp();
}

void StudioSettingsForm::setName(const std::string& text) {
  name = text;
  StudioSettings::saveAuthorName(defaults_, text);
}

std::optional<std::string> StudioSettingsForm::nameProblem() const {
  return StudioSettings::authorNameProblem(name);
}

void StudioSettingsForm::lookUp() {
  key = authorKey_.current();
}

void StudioSettingsForm::make() {
  try {
    key = authorKey_.make();
    problem.reset();
  } catch (const std::exception& error) {
    problem = error.what();
  }
}

void StudioSettingsForm::importKey(const std::string& text) {
  try {
    key = authorKey_.importKey(text);
    problem.reset();
  } catch (const std::exception& error) {
    problem = error.what();
  }
}

void StudioSettingsForm::chose(const std::optional<std::filesystem::path>& file) {
  importing = false;
  if (!file) return;
  auto text = KeyFileDocument::readText(*file);
  if (!text) {
    problem = unreadableFile;
  } else if (!key) {
    importKey(*text);
  } else {
    pendingImport = *text;
    confirmingReplace = true;
  }
}

void StudioSettingsForm::replace() {
  confirmingReplace = false;
  if (pendingImport) importKey(*pendingImport);
  pendingImport.reset();
}

void StudioSettingsForm::cancelReplace() {
  confirmingReplace = false;
  pendingImport.reset();
}

void StudioSettingsForm::deleteKey() {
  confirmingDelete = false;
  authorKey_.forget();
  // The store ignores a failed delete, so ask again rather than trust it.
  lookUp();
  if (key) problem = stillKept;
}

void StudioSettingsForm::startExport() {
  if (auto text = authorKey_.exportText()) exportingKey = KeyFileDocument{*text};
}

bool StudioSettingsForm::exportTo(const std::filesystem::path& file) {
  auto document = std::move(exportingKey);
  exportingKey.reset();
  if (!document) return false;
  try {
    document->write(file);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::string StudioSettingsForm::shortName() const {
  return key ? Identity::shortID(key->publicKey()) : "";
}

std::string StudioSettingsForm::publicKey() const {
  return key ? hex(key->publicKey()) : "";
}

std::string StudioSettingsForm::footer() const {
  std::string place =
      authorKey_.whereKept().kind == SecretStore::Place::Kind::privateFile
          ? "Kept in this app's own private folder, readable only by you (this build of the app "
            "can't use the keyring), and never in a map."
          : "Kept in your keyring, never in a map.";
  return place +
         " Signing puts its public half in map.json, and riders see the map as signed by you. Only maps "
         "checked "
         "by Tavik (signed by its maintainer) can be in public races; any map can be in a private race.";
}

}  // namespace tavik
