#pragma once
// The user's trash, as the freedesktop.org trash standard lays it out:
// "files/" holds trashed items and "info/" one ".trashinfo" file each, naming
// the item's original path and when it was trashed, so a file manager can
// show and restore it. Only the home trash is used: an item on another file
// system than the trash can't be moved there, and the move fails.
#include <filesystem>
#include <string>

namespace tavik {

class Trash {
 public:
  // The home trash, "$XDG_DATA_HOME/Trash".
  static Trash home();
  explicit Trash(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Moves the item into the trash and returns its place there. Throws
  // std::system_error (with the item's path) when the trash can't take it;
  // the item is then where it was.
  std::filesystem::path moveToTrash(const std::filesystem::path& item) const;
  // Moves a trashed item back to `to` (which must be free) and forgets its
  // info file. Throws std::system_error.
  void restore(const std::filesystem::path& trashed, const std::filesystem::path& to) const;

  const std::filesystem::path& folder() const { return folder_; }

  // The info file's text: the path percent-encoded as a URL path, the
  // date as local time without a zone.
  static std::string info(const std::filesystem::path& original, std::time_t when);

 private:
  std::filesystem::path folder_;
};

}  // namespace tavik
