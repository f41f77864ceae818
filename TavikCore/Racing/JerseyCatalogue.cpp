#include "TavikCore/Racing/JerseyCatalogue.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>

#include "TavikCore/Container/MapWad.h"
#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikFoundation/Text/Unicode.h"

namespace tavik {

namespace fs = std::filesystem;

namespace {

const std::string q = "\"";

[[noreturn]] void fail(const std::string& message) {
  throw JerseyCatalogue::Problem(message);
}

// Unicode scalars of valid UTF-8 (JSON strings always are).
std::vector<char32_t> scalars(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? b : length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
    for (int k = 1; k < length && i + static_cast<std::size_t>(k) < text.size(); ++k)
      c = c << 6 | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
    out.push_back(c);
    i += static_cast<std::size_t>(length);
  }
  return out;
}

// The tab and the space separators; line breaks are not trimmed.
bool isBlank(char32_t c) {
  return c == 0x09 || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

bool isControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool isGoodName(std::string_view name) {
  const auto cs = scalars(name);
  if (cs.empty() || isBlank(cs.front()) || isBlank(cs.back())) return false;
  if (std::any_of(cs.begin(), cs.end(), isControl)) return false;
  return unicode::graphemeCount(name) <= JerseyCatalogue::nameLimit;
}

bool isPNGName(const JSONValue& value) {
  const std::string* text = value.asString();
  return text && text->size() > 4 && text->ends_with(".png") &&
         MapWad::isName(std::string_view(*text).substr(0, text->size() - 4));
}

template <class E>
std::string idsOf() {
  std::string out;
  for (const auto& c : EnumTraits<E>::cases) out += (out.empty() ? "" : ", ") + std::string(c.text);
  return out;
}

std::optional<std::string> picture(const JSONObject& object, const char* key, const std::string& example,
                                   const std::string& at, const std::optional<std::set<std::string>>& files) {
  const JSONValue* value = object.find(key);
  if (!value) return std::nullopt;
  if (!isPNGName(*value)) fail(at + ": " + key + " should be a PNG's file name, like " + q + example + q);
  const std::string& name = *value->asString();
  if (files && !files->contains(name))
    fail(at + ": " + key + " " + q + name + q + " isn't beside jerseys.json");
  return name;
}

JerseyUnlock unlockOf(const JSONValue* value, const std::string& at) {
  const std::string shape = at + ": unlock should be one of {\"level\": n}, {\"feat\": …} or {\"worn\": …}";
  const JSONObject* object = value ? value->asObject() : nullptr;
  if (!object || object->size() != 1) fail(shape);
  const auto& [key, inner] = object->members().front();
  if (key == "level" && inner.asNumber()) {
    const double n = *inner.asNumber();
    if (n < 1 || n > JerseyCatalogue::maxLevel || n != static_cast<double>(static_cast<std::int64_t>(n)))
      fail(at + ": level should be 1 to " + std::to_string(JerseyCatalogue::maxLevel));
    return JerseyUnlock::level(static_cast<std::int64_t>(n));
  }
  if (key == "feat" && inner.asString()) {
    if (auto feat = fromRawValue<JerseyFeat>(*inner.asString())) return JerseyUnlock::feat(*feat);
    fail(at + ": feat " + q + *inner.asString() + q + " isn't one of " + idsOf<JerseyFeat>());
  }
  if (key == "worn" && inner.asString()) {
    if (auto worn = fromRawValue<JerseyWorn>(*inner.asString())) return JerseyUnlock::worn(*worn);
    fail(at + ": worn " + q + *inner.asString() + q + " isn't one of " + idsOf<JerseyWorn>());
  }
  fail(shape);
}

JerseyDesign designOf(const JSONValue& value, const std::string& path,
                      const std::optional<std::set<std::string>>& files) {
  const JSONObject* object = value.asObject();
  if (!object) fail(path + " should be an object");
  static const std::set<std::string, std::less<>> known{"id", "name", "art", "tint", "unlock"};
  for (const auto& member : object->members())
    if (!known.contains(member.key)) fail(path + ": " + q + member.key + q + " isn't a field of a jersey");
  const JSONValue* idValue = object->find("id");
  const std::optional<JerseyPattern> id =
      idValue && idValue->asString() ? JerseyPattern::make(*idValue->asString()) : std::nullopt;
  if (!id)
    fail(path +
         ": needs an id of 1–40 lower-case letters and digits in words joined by hyphens, like "
         "\"cadence-cola\"");
  const std::string at = path + " (" + id->id() + ")";
  const JSONValue* name = object->find("name");
  if (!name || !name->asString()) fail(at + ": needs a name");
  if (!isGoodName(*name->asString()))
    fail(at + ": the name should be 1–" + std::to_string(JerseyCatalogue::nameLimit) + " characters");
  auto art = picture(*object, "art", id->id() + ".png", at, files);
  auto tint = picture(*object, "tint", id->id() + "-tint.png", at, files);
  return JerseyDesign{*id, *name->asString(), std::move(art), std::move(tint),
                      unlockOf(object->find("unlock"), at)};
}

void checkWholeFile(const std::vector<JerseyDesign>& designs) {
  const auto solid = std::find_if(designs.begin(), designs.end(),
                                  [](const JerseyDesign& d) { return d.id == JerseyPattern::solid(); });
  if (solid == designs.end() || solid->unlock != JerseyUnlock::level(1) || !solid->isPlain())
    fail("needs \"solid\": the plain jersey (no pictures), at level 1");
  for (JerseyWorn title : allCases<JerseyWorn>()) {
    const auto count = std::count_if(designs.begin(), designs.end(), [&](const JerseyDesign& d) {
      return d.unlock == JerseyUnlock::worn(title);
    });
    if (count != 1)
      fail("needs exactly one design worn as " + q + std::string(rawValue(title)) + q + " (has " +
           std::to_string(count) + ")");
  }
}

// Levels first and ascending, then feats in declaration order.
std::pair<int, std::int64_t> unlockKey(const JerseyUnlock& unlock) {
  if (auto level = unlock.levelNumber()) return {0, *level};
  return {1, static_cast<std::int64_t>(std::get<JerseyFeat>(unlock.value))};
}

std::optional<Bytes> readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    names.insert(it->path().filename().string());
  return names;
}

}  // namespace

JerseyCatalogue::JerseyCatalogue(std::vector<JerseyDesign> designs, std::optional<fs::path> folder)
    : designs(std::move(designs)), folder(std::move(folder)) {
  for (std::size_t i = 0; i < this->designs.size(); ++i) byID_.try_emplace(this->designs[i].id, i);
}

JerseyCatalogue JerseyCatalogue::read(ByteView bytes, const std::optional<std::set<std::string>>& files,
                                      std::optional<fs::path> folder) {
  if (bytes.size() > maxBytes) fail("jerseys.json is over 256 KB");
  JSONValue json;
  try {
    json = JSONValue::parse(bytes, JSONValue::ParseLimits{6, 10'000, 256});
  } catch (const JSONParseError& error) {
    fail("jerseys.json isn't valid JSON (" + error.description() + ")");
  }
  const JSONObject* top = json.asObject();
  if (!top) fail("jerseys.json should be an object");
  const JSONValue* formatValue = top->find("format");
  if (!formatValue || !formatValue->asString() || *formatValue->asString() != format)
    fail("format should be \"tavik-jerseys\"");
  const JSONValue* versionValue = top->find("version");
  if (!versionValue || !versionValue->asNumber() || *versionValue->asNumber() != version)
    fail("version should be " + std::to_string(version));
  for (const auto& member : top->members())
    if (member.key != "format" && member.key != "version" && member.key != "jerseys")
      fail(q + member.key + q + " isn't a field of jerseys.json");
  const JSONValue* list = top->find("jerseys");
  if (!list || !list->asArray()) fail("jerseys should be a list");
  const JSONArray& elements = *list->asArray();
  if (elements.empty() || elements.size() > maxDesigns)
    fail("jerseys should have 1 to " + std::to_string(maxDesigns) + " designs");
  std::vector<JerseyDesign> read;
  std::set<JerseyPattern> ids;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const std::string path = "jerseys[" + std::to_string(i) + "]";
    read.push_back(designOf(elements[i], path, files));
    if (!ids.insert(read.back().id).second)
      fail(path + ": the id " + q + read.back().id.id() + q + " is used twice");
  }
  checkWholeFile(read);
  return JerseyCatalogue(std::move(read), std::move(folder));
}

std::vector<fs::path> JerseyCatalogue::sources() {
  std::vector<fs::path> places;
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (!error)
    places.push_back(exe.parent_path().parent_path() / "share" / "tavik" / "Jerseys" / "jerseys.json");
  // The source tree the program was built from, for programs run before the copy is made.
  places.push_back(fs::path(TAVIK_SOURCE_ROOT) / "Content" / "Jerseys" / "jerseys.json");
  return places;
}

JerseyCatalogue JerseyCatalogue::load(const std::vector<fs::path>& places, std::ostream& log) {
  for (const auto& place : places) {
    const auto bytes = readFile(place);
    if (!bytes) continue;
    try {
      return read(*bytes, namesIn(place.parent_path()), place.parent_path());
    } catch (const Problem& problem) {
      log << "[jerseys] " << place.filename().string() << ": " << problem.message << "\n";
    }
  }
  return {};
}

const JerseyCatalogue& JerseyCatalogue::shared() {
  static const JerseyCatalogue catalogue = load(sources(), std::cout);
  return catalogue;
}

const JerseyDesign* JerseyCatalogue::design(const JerseyPattern& pattern) const {
  auto it = byID_.find(pattern);
  return it == byID_.end() ? nullptr : &designs[it->second];
}

std::vector<JerseyDesign> JerseyCatalogue::choosable() const {
  std::vector<JerseyDesign> out;
  std::copy_if(designs.begin(), designs.end(), std::back_inserter(out),
               [](const JerseyDesign& d) { return d.isChoosable(); });
  std::stable_sort(out.begin(), out.end(), [](const JerseyDesign& x, const JerseyDesign& y) {
    return unlockKey(x.unlock) < unlockKey(y.unlock);
  });
  return out;
}

std::vector<JerseyDesign> JerseyCatalogue::worn() const {
  std::vector<JerseyDesign> out;
  std::copy_if(designs.begin(), designs.end(), std::back_inserter(out),
               [](const JerseyDesign& d) { return !d.isChoosable(); });
  return out;
}

JerseyPattern JerseyCatalogue::worn(JerseyWorn title) const {
  for (const auto& d : designs)
    if (d.unlock == JerseyUnlock::worn(title)) return d.id;
  switch (title) {
    case JerseyWorn::worlds:
      return JerseyPattern::neon();
    case JerseyWorn::kom:
      return JerseyPattern::polka();
    case JerseyWorn::sprint:
      return JerseyPattern::green();
  }
  return JerseyPattern::solid();
}

JerseyPattern JerseyCatalogue::drawn(const JerseyPattern& pattern) const {
  if (isEmpty()) {
    const auto& classic = JerseyPattern::classic();
    return std::find(classic.begin(), classic.end(), pattern) != classic.end() ? pattern
                                                                               : JerseyPattern::solid();
  }
  const JerseyDesign* d = design(pattern);
  return d && d->isChoosable() ? pattern : JerseyPattern::solid();
}

bool JerseyCatalogue::isUnlocked(const JerseyDesign& design, const JerseyFacts& facts) const {
  return JerseyUnlocks::reached(design.unlock, facts);
}

std::vector<JerseyDesign> JerseyCatalogue::unlocked(const JerseyFacts& facts) const {
  std::vector<JerseyDesign> out;
  for (auto& d : choosable())
    if (isUnlocked(d, facts)) out.push_back(d);
  return out;
}

bool JerseyCatalogue::mayWear(const JerseyPattern& pattern, const JerseyFacts& facts) const {
  const JerseyDesign* d = design(pattern);
  return d && isUnlocked(*d, facts);
}

std::vector<JerseyDesign> JerseyCatalogue::newlyUnlocked(const JerseyFacts& before,
                                                         const JerseyFacts& after) const {
  std::vector<JerseyDesign> out;
  for (auto& d : choosable())
    if (isUnlocked(d, after) && !isUnlocked(d, before)) out.push_back(d);
  return out;
}

std::string jerseyTitle(const JerseyPattern& pattern) {
  if (const JerseyDesign* d = JerseyCatalogue::shared().design(pattern)) return d->name;
  std::string out;
  std::size_t begin = 0;
  const std::string& id = pattern.id();
  while (begin <= id.size()) {
    std::size_t end = id.find('-', begin);
    if (end == std::string::npos) end = id.size();
    if (end > begin) {
      std::string piece = id.substr(begin, end - begin);
      piece[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(piece[0])));
      out += (out.empty() ? "" : " ") + piece;
    }
    begin = end + 1;
  }
  return out;
}

std::optional<std::int64_t> jerseyUnlockLevel(const JerseyPattern& pattern) {
  const JerseyDesign* d = JerseyCatalogue::shared().design(pattern);
  return d ? d->unlock.levelNumber() : std::nullopt;
}

}  // namespace tavik
