#include "Tavik_Zaza/Library/MapNames.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "TavikCore/Container/MapWad.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

std::optional<std::string> MapNames::fromJSON(ByteView bytes) {
  try {
    auto root = JSONValue::parse(bytes, JSONValue::ParseLimits{48, 8'000'000, 65'536});
    if (const auto* object = root.asObject())
      if (const auto* name = object->find("name"); name && name->asString()) return *name->asString();
  } catch (const JSONParseError&) {
  }
  return std::nullopt;
}

std::string MapNames::ofFolder(const std::filesystem::path& folder, const std::string& fallback) {
  std::ifstream in(folder / MapWad::mapEntry, std::ios::binary);
  if (!in) return fallback;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return fromJSON(asBytes(text)).value_or(fallback);
}

std::optional<std::string> MapNames::ofPacked(const std::filesystem::path& file) {
  try {
    auto wad = MapWad::readContents(file, MapWadLimits::standard);
    auto map = wad.files.find(MapWad::mapEntry);
    if (map == wad.files.end()) return std::nullopt;
    return fromJSON(map->second);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::string MapNames::capitalised(std::string_view text) {
  std::string out;
  icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
      .toTitle(nullptr, icu::Locale::getRoot())
      .toUTF8String(out);
  return out;
}

std::string MapNames::fromFileName(const std::filesystem::path& url) {
  auto stem = url.filename().has_extension() ? url.stem().string() : url.filename().string();
  if (stem.empty()) stem = url.parent_path().filename().string();  // a folder spelled with a final "/"
  for (auto& c : stem)
    if (c == '-') c = ' ';
  return capitalised(stem);
}

MapNames::Order MapNames::peopleOrder(const std::string& locale) {
  UErrorCode status = U_ZERO_ERROR;
  auto where = locale.empty() ? icu::Locale::getDefault() : icu::Locale(locale.c_str());
  std::shared_ptr<icu::Collator> collator(icu::Collator::createInstance(where, status));
  if (U_FAILURE(status) || !collator) return std::less<std::string>();
  collator->setStrength(icu::Collator::SECONDARY);
  collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
  return [collator](const std::string& a, const std::string& b) {
    UErrorCode error = U_ZERO_ERROR;
    return collator->compareUTF8(a, b, error) == UCOL_LESS;
  };
}

}  // namespace tavik
