#include "TavikCore/Settings/StringsTable.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>

#include "TavikCore/Settings/StringsEncoding.h"

namespace tavik {

namespace {

bool isWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

bool isHexDigit(char32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// One pass over the scalars of a strings file.
class Parser {
 public:
  explicit Parser(std::u32string_view text) : text_(text) {}

  StringsTable parse() {
    StringsTable table;
    for (;;) {
      skipFiller();
      if (atEnd()) break;
      std::optional<std::u32string> key = quoted();
      if (!key) {
        skipLine();
        continue;
      }
      skipFiller();
      if (atEnd()) break;
      if (text_[pos_] != U'=') {
        skipLine();
        continue;
      }
      ++pos_;
      skipFiller();
      std::optional<std::u32string> value = quoted();
      if (!value) {
        skipLine();
        continue;
      }
      skipFiller();
      if (!atEnd() && text_[pos_] == U';') ++pos_;
      table.entries[utf::encodeUTF8(*key)] = utf::encodeUTF8(*value);
    }
    return table;
  }

 private:
  bool atEnd() const { return pos_ >= text_.size(); }
  bool at(std::size_t i, char32_t c) const { return i < text_.size() && text_[i] == c; }

  void skipFiller() {
    while (!atEnd()) {
      char32_t c = text_[pos_];
      if (isWhiteSpace(c) || c == 0xFEFF) {
        ++pos_;
      } else if (c == U'/' && at(pos_ + 1, U'*')) {
        std::size_t end = text_.find(U"*/", pos_ + 2);
        pos_ = end == std::u32string_view::npos ? text_.size() : end + 2;
      } else if (c == U'/' && at(pos_ + 1, U'/')) {
        skipLine();
      } else {
        return;
      }
    }
  }

  void skipLine() {
    std::size_t end = text_.find(U'\n', pos_);
    pos_ = end == std::u32string_view::npos ? text_.size() : end;
  }

  std::optional<std::u32string> quoted() {
    if (atEnd() || text_[pos_] != U'"') return std::nullopt;
    ++pos_;
    std::u32string out;
    while (!atEnd()) {
      char32_t c = text_[pos_++];
      if (c == U'"') return out;
      if (c != U'\\') {
        out += c;
        continue;
      }
      if (atEnd()) break;
      escape(out);
    }
    pos_ = text_.size();
    return std::nullopt;
  }

  // The scalar after a backslash, at pos_.
  void escape(std::u32string& out) {
    char32_t c = text_[pos_++];
    switch (c) {
      case U'n':
        out += U'\n';
        return;
      case U'r':
        out += U'\r';
        return;
      case U't':
        out += U'\t';
        return;
      case U'u':
      case U'U':
        if (std::optional<char32_t> scalar = unicodeEscape()) {
          out += *scalar;
          pos_ += 4;
        }
        return;
      default:
        out += c;
    }
  }

  // Four scalars read as an unsigned hexadecimal number, a leading sign
  // allowed as integer parsing allows it; a valid scalar value or nothing.
  std::optional<char32_t> unicodeEscape() const {
    if (text_.size() - pos_ < 4) return std::nullopt;
    std::u32string_view digits = text_.substr(pos_, 4);
    bool negative = digits[0] == U'-';
    if (digits[0] == U'+' || negative) digits.remove_prefix(1);
    std::uint32_t value = 0;
    for (char32_t d : digits) {
      if (!isHexDigit(d)) return std::nullopt;
      value = value * 16 + (d <= '9' ? d - '0' : (d | 0x20) - 'a' + 10);
    }
    if (negative && value != 0) return std::nullopt;
    if ((value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return std::nullopt;
    return static_cast<char32_t>(value);
  }

  std::u32string_view text_;
  std::size_t pos_ = 0;
};

std::optional<std::u32string> decodeStringsFile(std::string_view bytes) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE)
    return utf::decodeUTF16(bytes.substr(2), false);
  if (bytes.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF) return utf::decodeUTF16(bytes.substr(2), true);
  return utf::decodeUTF8(bytes);
}

}  // namespace

StringsTable StringsTable::fromStrings(std::string_view text) {
  std::u32string scalars = utf::decodeUTF8Lenient(text);
  return Parser(scalars).parse();
}

StringsTable StringsTable::fromContentsOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw FileReadError("The file “" + file.filename().string() + "” couldn't be opened.");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw FileReadError("The file “" + file.filename().string() + "” couldn't be read.");
  return fromBytes(bytes);
}

StringsTable StringsTable::fromBytes(std::string_view bytes) {
  std::optional<std::u32string> scalars = decodeStringsFile(bytes);
  if (!scalars) throw InapplicableStringEncoding();
  return Parser(*scalars).parse();
}

}  // namespace tavik
