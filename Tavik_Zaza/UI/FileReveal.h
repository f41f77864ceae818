#pragma once
// Shows a file in the desktop's file manager: the freedesktop FileManager1
// call on the session bus, which selects the file, or, when no file manager
// answers it, the folder that holds the file opened as a URL. Never a shell.
#include <filesystem>

namespace tavik {

struct FileReveal {
  static void reveal(const std::filesystem::path& file);
};

}  // namespace tavik
