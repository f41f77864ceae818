#pragma once
// Where the files of a downloaded map live: a folder the studio is showing
// right now wins, else the installed folder under the user's "Zaza" folder
// whose 64-character name begins with the map's key.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "TavikCore/Courses/LockedBox.h"

namespace tavik {

struct MapFolders {
  // Map key (12 hexadecimal digits) to the folder the studio shows.
  static LockedBox<std::map<std::string, std::filesystem::path>>& shown();
  // The folder of the map of a design id ("route@key"); looks again on every call.
  static std::optional<std::filesystem::path> installed(std::string_view designID);

  // The user's data folder that holds "Zaza"; $XDG_DATA_HOME/tavik or
  // ~/.local/share/tavik unless set here.
  static void useSupport(std::optional<std::filesystem::path> folder);
  static std::optional<std::filesystem::path> support();
  // The key of a design id: the 12 hexadecimal digits after its last "@".
  static std::optional<std::string> key(std::string_view designID);
};

}  // namespace tavik
