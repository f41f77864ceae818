#pragma once
// The settings window's state and actions: the author's name as typed
// (stored at once), the signing key as kept (looked up again whenever it
// changes), the last failed key action, and the import, export, replace and
// delete steps. Never shows or stores the private half except in the key
// file the author asks for.
#include <filesystem>
#include <optional>
#include <string>

#include "TavikFoundation/Defaults/UserDefaults.h"
#include "Tavik_Zaza/Keys/AuthorKey.h"
#include "Tavik_Zaza/Keys/KeyFileDocument.h"

namespace tavik {

class StudioSettingsForm {
 public:
  static constexpr const char* unreadableFile = "That file couldn't be read.";
  static constexpr const char* stillKept = "Your key couldn't be deleted: it's still kept on this computer.";
  static constexpr const char* keyFileName = "map-author.key";

  StudioSettingsForm(AuthorKey& authorKey, UserDefaults& defaults);

  // State, read by the view.
  std::string name;
  std::optional<Identity> key;
  std::optional<std::string> problem;
  bool importing = false;
  std::optional<KeyFileDocument> exportingKey;
  bool confirmingDelete = false;
  bool confirmingReplace = false;
  std::optional<std::string> pendingImport;

  void setName(const std::string& text);
  std::optional<std::string> nameProblem() const;

  // Reads the kept key again without ever making one.
  void lookUp();
  void make();
  void importKey(const std::string& text);
  // The import panel's file; nothing when the panel was cancelled.
  void chose(const std::optional<std::filesystem::path>& file);
  void replace();
  void cancelReplace();
  void deleteKey();
  void startExport();
  // Writes the exported key file; a failure shows nothing. The panel closes either way.
  bool exportTo(const std::filesystem::path& file);

  // The key's short name and its public half as 64 lower-case hex digits.
  std::string shortName() const;
  std::string publicKey() const;
  std::string footer() const;

 private:
  AuthorKey& authorKey_;
  UserDefaults& defaults_;
};

}  // namespace tavik
