// The reader of the system's OBJ dialect. It works on the raw bytes: lines
// and words are byte ranges, and text is made only for names, keywords and
// messages, so reading time and memory grow linearly with the file and stay
// within the caller's limits.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "TavikCore/Models/FlatIndexMap.h"
#include "TavikCore/Models/ModelNames.h"
#include "TavikCore/Models/OBJModel.h"
#include "TavikCore/Models/SRGB.h"
#include "TavikFoundation/Text/NumberText.h"
#include "TavikFoundation/Text/UTF8Lossy.h"

namespace tavik {
namespace {

constexpr std::size_t maxWords = 65;
constexpr std::size_t numberBytes = 40;
constexpr std::size_t indexBytes = 10;
constexpr std::size_t quotedIndexBytes = 16;
constexpr std::size_t keywordBytes = 16;
constexpr std::size_t maxIgnored = 16;

struct Words {
  std::array<std::string_view, maxWords> items;
  std::size_t count = 0;
  std::string_view operator[](std::size_t i) const { return items[i]; }
};

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

void splitWords(std::string_view text, Words& words) {
  words.count = 0;
  const char* p = text.data();
  const char* end = p + text.size();
  while (words.count < maxWords) {
    while (p < end && isBlank(*p)) ++p;
    if (p == end) return;
    const char* start = p;
    while (p < end && !isBlank(*p)) ++p;
    words.items[words.count++] = std::string_view(start, static_cast<std::size_t>(p - start));
  }
}

// A limit in a message, cut to a whole number.
std::string wholeText(float limit) {
  double whole = std::trunc(static_cast<double>(limit));
  return std::fabs(whole) < 9e17 ? fixedText(whole, 0) : shortestText(limit);
}

std::string quoted(std::string_view bytes, std::size_t cap) {
  return "\"" + lossyUTF8(bytes.substr(0, cap)) + "\"";
}

// A face corner: indices counted from 0, -1 for none.
struct Corner {
  std::int32_t v = 0;
  std::int32_t vt = -1;
  std::int32_t vn = -1;
  friend bool operator==(const Corner&, const Corner&) = default;
};

struct CornerHash {
  std::size_t operator()(const Corner& c) const {
    auto packed = static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.v)) |
                  static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.vt)) << 32;
    return mixBits(packed ^ mixBits(static_cast<std::uint32_t>(c.vn)));
  }
};

// One corner's text cut at "/": the vertex piece and the optional others.
struct CornerText {
  std::string_view v, vt, vn;
};

class OBJReader {
 public:
  explicit OBJReader(const OBJLimits& limits)
      : limits_(limits),
        maxItems_(std::min<std::int64_t>(limits.vertices, std::numeric_limits<std::int32_t>::max())) {
    parts_.emplace_back();
  }

  void read(ByteView data) {
    reserve(data.size());
    std::string_view text = asText(data);
    std::size_t start = 0;
    while (start < text.size()) {
      const void* found = std::memchr(text.data() + start, '\n', text.size() - start);
      std::size_t end = found ? static_cast<const char*>(found) - text.data() : text.size();
      std::size_t next = found ? end + 1 : end;
      // One carriage return before a line feed, or at the very end, belongs to the line break.
      if (end > start && text[end - 1] == '\r') --end;
      ++line_;
      if (static_cast<std::int64_t>(end - start) > limits_.lineBytes)
        fail("the line is longer than " + std::to_string(limits_.lineBytes) + " bytes");
      statement(text.substr(start, end - start));
      start = next;
    }
  }

  OBJModel finish();

 private:
  struct PartBuilder {
    std::optional<std::string> name;
    Vec3f pivot;
    std::optional<OBJModel::Opening> opens;
    std::vector<std::vector<Corner>> lists;
    std::vector<std::string> order;
  };

  [[noreturn]] void fail(std::string message) const { throw OBJError(line_, std::move(message)); }

  // Room for as many items as the file could hold within the limits, so the
  // lists never move while growing; pages that stay unused are never touched.
  void reserve(std::size_t bytes) {
    constexpr std::size_t shortestLine = 6;  // "v 0 0 0" or "vt 0 0" with its line feed
    auto most = static_cast<std::size_t>(
        std::min<std::int64_t>(maxItems_, static_cast<std::int64_t>(bytes / shortestLine)));
    positions_.reserve(most);
    uvs_.reserve(most);
    uvw_.reserve(most);
    normals_.reserve(most);
  }

  void statement(std::string_view text);
  void vertex(const Words& w);
  void texture(const Words& w);
  void normal(const Words& w);
  void face(const Words& w);
  void useMaterial(const Words& w);
  void object(const Words& w);
  void ignore(std::string_view keyword);
  void pivot(std::string_view text);
  void opening(const Words& w);

  float number(std::string_view word) const;
  float coordinate(std::string_view word) const;
  float unitNumber(std::string_view word, std::string_view what);
  std::int32_t index(std::string_view piece, std::size_t count, std::string_view kind) const;
  CornerText split(std::string_view corner) const;
  std::vector<Corner>& currentList();
  OBJModel::Mesh mesh(const std::string& material, const std::vector<Corner>& corners) const;

  OBJLimits limits_;
  std::int64_t maxItems_;
  std::int64_t line_ = 0;
  std::vector<Vec3f> positions_;
  std::vector<Vec3f> colours_;  // sRGB; empty until some "v" has a colour, then one per position
  std::vector<Vec2f> uvs_;
  std::vector<float> uvw_;
  bool anyUVW_ = false;
  std::vector<Vec3f> normals_;
  std::vector<PartBuilder> parts_;
  std::string material_;
  std::set<std::string, std::less<>> materials_;
  std::int64_t triangles_ = 0;
  bool pivotDue_ = false;
  std::vector<std::string> ignored_;
  std::vector<Corner>* list_ = nullptr;  // the current part's list for the current material
  Words words_;
};

void OBJReader::statement(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  if (i == text.size()) return;
  if (text[i] == '#') {
    if (pivotDue_) pivot(text.substr(i + 1));
    return;
  }
  std::size_t hash = text.find('#', i);
  splitWords(text.substr(i, hash == std::string_view::npos ? std::string_view::npos : hash - i), words_);
  pivotDue_ = false;
  std::string_view keyword = words_[0];
  if (keyword == "v") return vertex(words_);
  if (keyword == "f") return face(words_);
  if (keyword == "vt") return texture(words_);
  if (keyword == "vn") return normal(words_);
  if (keyword == "usemtl") return useMaterial(words_);
  if (keyword == "o") return object(words_);
  if (keyword == "g" || keyword == "s" || keyword == "mtllib") return;
  ignore(keyword);
}

float OBJReader::number(std::string_view word) const {
  std::optional<float> value;
  if (word.size() <= numberBytes) value = parseFloat32(word);
  if (!value) fail(quoted(word, numberBytes) + " isn't a number");
  return *value;
}

float OBJReader::coordinate(std::string_view word) const {
  float value = number(word);
  if (std::fabs(value) > limits_.coordinate)
    fail(shortestText(value) + " is further than " + wholeText(limits_.coordinate) + " m from the origin");
  return value;
}

// Colour channels and sway are 0 to 1, with 0.001 of tolerance clamped away.
float OBJReader::unitNumber(std::string_view word, std::string_view what) {
  float value = number(word);
  if (value < -0.001f || value > 1.001f) fail(std::string(what) + shortestText(value));
  return std::clamp(value, 0.0f, 1.0f);
}

void OBJReader::vertex(const Words& w) {
  std::size_t args = w.count - 1;
  if (args != 3 && args != 6) fail("v takes x y z, or x y z r g b");
  if (static_cast<std::int64_t>(positions_.size()) >= maxItems_)
    fail("more than " + std::to_string(limits_.vertices) + " vertices");
  Vec3f p{coordinate(w[1]), coordinate(w[2]), coordinate(w[3])};
  if (args == 6) {
    constexpr std::string_view what = "vertex colours are 0–1 (sRGB), not ";
    Vec3f c{unitNumber(w[4], what), unitNumber(w[5], what), unitNumber(w[6], what)};
    // Vertices read before the first colour are white.
    if (colours_.empty()) colours_.assign(positions_.size(), Vec3f{1, 1, 1});
    colours_.push_back(c);
  } else if (!colours_.empty()) {
    colours_.push_back({1, 1, 1});
  }
  positions_.push_back(p);
}

void OBJReader::texture(const Words& w) {
  std::size_t args = w.count - 1;
  if (args != 2 && args != 3) fail("vt takes u v, or u v w");
  if (static_cast<std::int64_t>(uvs_.size()) >= maxItems_)
    fail("more than " + std::to_string(limits_.vertices) + " texture coordinates");
  Vec2f uv{coordinate(w[1]), coordinate(w[2])};
  float sway = 0;
  if (args == 3) {
    sway = unitNumber(w[3], "a texture coordinate's third number (how much it sways) is 0–1, not ");
    anyUVW_ = true;
  }
  uvs_.push_back(uv);
  uvw_.push_back(sway);
}

void OBJReader::normal(const Words& w) {
  if (w.count - 1 != 3) fail("vn takes x y z");
  if (static_cast<std::int64_t>(normals_.size()) >= maxItems_)
    fail("more than " + std::to_string(limits_.vertices) + " normals");
  Vec3f n{coordinate(w[1]), coordinate(w[2]), coordinate(w[3])};
  float len = length(n);
  normals_.push_back(std::isfinite(len) && len > 1e-12f ? n * (1 / len) : Vec3f{0, 1, 0});
}

CornerText OBJReader::split(std::string_view corner) const {
  constexpr std::string_view message = "a corner is v, v/vt, v//vn or v/vt/vn";
  CornerText t;
  std::size_t first = corner.find('/');
  t.v = corner.substr(0, first);
  if (first != std::string_view::npos) {
    std::string_view rest = corner.substr(first + 1);
    std::size_t second = rest.find('/');
    t.vt = rest.substr(0, second);
    if (second != std::string_view::npos) {
      t.vn = rest.substr(second + 1);
      if (t.vn.empty() || t.vn.find('/') != std::string_view::npos) fail(std::string(message));
    }
  }
  if (t.v.empty()) fail(std::string(message));
  return t;
}

std::int32_t OBJReader::index(std::string_view piece, std::size_t count, std::string_view kind) const {
  std::optional<std::int64_t> k;
  if (piece.size() <= indexBytes) k = parseInteger(piece);
  if (!k) fail(quoted(piece, quotedIndexBytes) + " isn't a " + std::string(kind) + " number");
  auto n = static_cast<std::int64_t>(count);
  if (*k > 0 && *k <= n) return static_cast<std::int32_t>(*k - 1);
  if (*k < 0 && -*k <= n) return static_cast<std::int32_t>(n + *k);
  fail(std::string(kind) + " " + std::to_string(*k) + " doesn't exist (there are " + std::to_string(count) +
       " so far)");
}

std::vector<Corner>& OBJReader::currentList() {
  if (list_) return *list_;
  PartBuilder& part = parts_.back();
  auto it = std::find(part.order.begin(), part.order.end(), material_);
  if (it == part.order.end()) {
    part.order.push_back(material_);
    part.lists.emplace_back();
    list_ = &part.lists.back();
  } else {
    list_ = &part.lists[static_cast<std::size_t>(it - part.order.begin())];
  }
  return *list_;
}

void OBJReader::face(const Words& w) {
  std::size_t n = w.count - 1;
  if (n < 3 || n > 8) fail("a face has 3 to 8 corners, not " + std::to_string(n));
  std::array<CornerText, 8> texts;
  for (std::size_t i = 0; i < n; ++i) texts[i] = split(w[i + 1]);
  std::array<Corner, 8> corners;
  for (std::size_t i = 0; i < n; ++i) {
    corners[i].v = index(texts[i].v, positions_.size(), "vertex");
    corners[i].vt = texts[i].vt.empty() ? -1 : index(texts[i].vt, uvs_.size(), "texture coordinate");
    corners[i].vn = texts[i].vn.empty() ? -1 : index(texts[i].vn, normals_.size(), "normal");
  }
  auto added = static_cast<std::int64_t>(n - 2);
  if (triangles_ + added > limits_.triangles)
    fail("more than " + std::to_string(limits_.triangles) + " triangles");
  triangles_ += added;
  std::vector<Corner>& list = currentList();
  for (std::size_t i = 1; i + 1 < n; ++i) {
    list.push_back(corners[0]);
    list.push_back(corners[i]);
    list.push_back(corners[i + 1]);
  }
}

void OBJReader::useMaterial(const Words& w) {
  if (w.count != 2 || !ModelNames::isValid(w[1])) fail("usemtl takes one name: 1–64 of A–Z a–z 0–9 _ - .");
  if (!materials_.contains(w[1])) {
    if (static_cast<std::int64_t>(materials_.size()) >= limits_.materials)
      fail("more than " + std::to_string(limits_.materials) + " materials");
    materials_.emplace(w[1]);
  }
  if (material_ != w[1]) {
    material_.assign(w[1]);
    list_ = nullptr;
  }
}

void OBJReader::object(const Words& w) {
  if (w.count != 2 || !ModelNames::isValid(w[1])) fail("o takes one name: 1–64 of A–Z a–z 0–9 _ - .");
  if (static_cast<std::int64_t>(parts_.size()) >= limits_.parts)
    fail("more than " + std::to_string(limits_.parts) + " parts");
  parts_.emplace_back().name = std::string(w[1]);
  list_ = nullptr;
  pivotDue_ = true;
}

void OBJReader::ignore(std::string_view keyword) {
  keyword = keyword.substr(0, keywordBytes);
  if (ignored_.size() >= maxIgnored || std::find(ignored_.begin(), ignored_.end(), keyword) != ignored_.end())
    return;
  ignored_.emplace_back(keyword);
}

void OBJReader::pivot(std::string_view text) {
  Words w;
  splitWords(text, w);
  if (w.count == 0) return;
  if (w[0] == "opens") return opening(w);
  if (w[0] != "pivot") return;
  if (w.count != 4) fail("# pivot takes x y z");
  parts_.back().pivot = {coordinate(w[1]), coordinate(w[2]), coordinate(w[3])};
}

void OBJReader::opening(const Words& w) {
  constexpr std::string_view message =
      "# opens takes up, down, left, right or turn, how far (metres, or degrees for turn), and optionally "
      "how near "
      "a rider comes (metres)";
  if (w.count != 3 && w.count != 4) fail(std::string(message));
  auto way = OBJModel::Opening::parseWay(w[1]);
  if (!way) fail(std::string(message));
  OBJModel::Opening opening{*way, number(w[2]), 30};
  if (*way == OBJModel::Opening::Way::turn) {
    if (std::fabs(opening.amount) > 360) fail("a door turns at most 360 degrees");
  } else if (!(opening.amount > 0 && opening.amount <= 50)) {
    fail("a door slides 0–50 m");
  }
  if (w.count == 4) {
    opening.reach = number(w[3]);
    if (opening.reach < 2 || opening.reach > 200) fail("a door opens for riders within 2–200 m");
  }
  parts_.back().opens = opening;
}

OBJModel::Mesh OBJReader::mesh(const std::string& material, const std::vector<Corner>& corners) const {
  OBJModel::Mesh m;
  m.material = material;
  bool hasUV = std::any_of(corners.begin(), corners.end(), [](const Corner& c) { return c.vt >= 0; });
  bool hasSway = hasUV && anyUVW_;
  bool hasColour = !colours_.empty();
  std::vector<bool> fileNormal;
  bool allFromFile = true;
  FlatIndexMap<Corner, CornerHash> merged(corners.size());
  m.indices.reserve(corners.size());
  constexpr std::size_t ahead = 16;  // corners whose table slots are loaded in advance
  for (std::size_t i = 0; i < corners.size(); ++i) {
    if (i + ahead < corners.size()) merged.prefetch(corners[i + ahead]);
    const Corner& c = corners[i];
    auto [vertex, isNew] = merged.insert(c, static_cast<std::uint32_t>(m.positions.size()));
    m.indices.push_back(vertex);
    if (!isNew) continue;
    m.positions.push_back(positions_[c.v]);
    if (hasColour) m.colors.push_back(SRGB::linear(colours_[c.v]));
    if (hasUV) m.uvs.push_back(c.vt >= 0 ? uvs_[c.vt] : Vec2f{});
    if (hasSway) m.sway.push_back(c.vt >= 0 ? uvw_[c.vt] : 0.0f);
    m.normals.push_back(c.vn >= 0 ? normals_[c.vn] : Vec3f{});
    fileNormal.push_back(c.vn >= 0);
    allFromFile = allFromFile && c.vn >= 0;
  }
  m.normalsFromFile = allFromFile;
  if (allFromFile) return m;
  // Area-weighted face normals, summed over the vertices that lack one from the file.
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    std::uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
    Vec3f n = cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    for (std::uint32_t k : {a, b, c})
      if (!fileNormal[k]) m.normals[k] += n;
  }
  for (std::size_t k = 0; k < m.normals.size(); ++k) {
    if (fileNormal[k]) continue;
    float len = length(m.normals[k]);
    m.normals[k] = std::isfinite(len) && len > 1e-20f ? m.normals[k] * (1 / len) : Vec3f{0, 1, 0};
  }
  return m;
}

OBJModel OBJReader::finish() {
  line_ = 0;
  OBJModel model;
  for (const PartBuilder& builder : parts_) {
    OBJModel::Part part{builder.name, builder.pivot, {}, builder.opens};
    for (std::size_t i = 0; i < builder.order.size(); ++i)
      if (!builder.lists[i].empty()) part.meshes.push_back(mesh(builder.order[i], builder.lists[i]));
    if (!part.meshes.empty()) model.parts.push_back(std::move(part));
  }
  if (model.triangles() == 0) fail("the model has no faces");
  for (const std::string& keyword : ignored_)
    model.warnings.push_back(quoted(keyword, keywordBytes) + " lines were ignored");
  return model;
}

}  // namespace

OBJModel OBJModel::read(ByteView data, const OBJLimits& limits) {
  if (static_cast<std::int64_t>(data.size()) > limits.bytes)
    throw OBJError(0, "the file is " + std::to_string(data.size()) + " bytes; a model may be " +
                          std::to_string(limits.bytes));
  OBJReader reader(limits);
  reader.read(data);
  return reader.finish();
}

}  // namespace tavik
