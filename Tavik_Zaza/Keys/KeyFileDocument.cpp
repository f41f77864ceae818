#include "Tavik_Zaza/Keys/KeyFileDocument.h"

#include <fstream>
#include <iterator>

#include "TavikFoundation/Files/AtomicFile.h"
#include "TavikFoundation/Text/UTF8Lossy.h"
#include "TavikFoundation/Text/Unicode.h"

namespace tavik {

KeyFileDocument KeyFileDocument::fromBytes(std::string_view bytes) {
  return {lossyUTF8(bytes)};
}

std::optional<std::string> KeyFileDocument::readText(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad() || !unicode::isValidUTF8(text)) return std::nullopt;
  return text;
}

void KeyFileDocument::write(const std::filesystem::path& file) const {
  AtomicFile::write(file, asBytes(text), {}, 0600);
}

}  // namespace tavik
