#pragma once
// The file the author's key travels in: the key-file text, read from any
// file the author picks and written where the author asks, readable by its
// owner only.
#include <filesystem>
#include <optional>
#include <string>

namespace tavik {

struct KeyFileDocument {
  std::string text;

  // The file's bytes as UTF-8 with bad sequences replaced; an empty file
  // gives an empty text. Never fails.
  static KeyFileDocument fromBytes(std::string_view bytes);
  // The file's text, or nothing when it can't be read or isn't UTF-8.
  static std::optional<std::string> readText(const std::filesystem::path& file);
  // Writes the text atomically with mode 0600 (the key is a secret).
  // Throws std::system_error.
  void write(const std::filesystem::path& file) const;
};

}  // namespace tavik
