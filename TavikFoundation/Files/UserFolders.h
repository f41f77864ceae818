#pragma once
// The user's folders as a Linux desktop names them: the home folder from the
// user database, the documents folder from the user-dirs file, and the data
// folder of the XDG base directories.
#include <filesystem>

namespace tavik {

struct UserFolders {
  // The current user's home from the user database; $HOME when it has none.
  static std::filesystem::path home();
  // XDG_DOCUMENTS_DIR from "$XDG_CONFIG_HOME/user-dirs.dirs", else ~/Documents.
  static std::filesystem::path documents();
  // $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
  static std::filesystem::path data();
  // $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
  static std::filesystem::path config();
};

}  // namespace tavik
