#pragma once
// Paths relative to a folder that stay inside it. A relative path is made of
// plain parts joined by "/": none empty, "." or "..", no backslash, no NUL,
// not absolute. Every part is opened without following links, so a link
// inside the folder can never lead a write or a removal out of it.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "TavikFoundation/Files/FileDescriptor.h"

namespace tavik {

struct InsideFolder {
  // Nothing when `path` is a plain relative path, else why not (a fragment
  // that reads after the quoted path).
  static std::optional<std::string> pathProblem(std::string_view path);

  // The open folder that holds the path's last part, and that part. Missing
  // folders on the way are made when `create` is true; otherwise a missing
  // one gives nothing. A part that is a link or no folder throws
  // std::system_error (ELOOP or ENOTDIR), as does any other failure. The
  // path must have no problem.
  static std::optional<std::pair<FileDescriptor, std::string>> openParent(int rootfd, std::string_view path,
                                                                          bool create);

  // Opens a folder itself, following links only in `folder`'s own path.
  static FileDescriptor openFolder(const std::string& folder);
};

}  // namespace tavik
