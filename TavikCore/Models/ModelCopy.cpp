#include "TavikCore/Models/ModelCopy.h"

#include <memory>

#include "TavikCore/Container/MapWad.h"
#include "TavikCore/Models/ModelFiles.h"
#include "TavikCore/Models/ModelFolder.h"
#include "TavikCore/Models/ModelMaterials.h"
#include "TavikCore/Models/OBJLimits.h"
#include "TavikFoundation/Text/UTF8Lossy.h"

namespace tavik {

namespace fs = std::filesystem;

namespace {

constexpr JSONValue::ParseLimits bookLimits{48, 8'000'000, 65'536};
constexpr std::string_view modelsPrefix = "models/";
// Candidate picture names tried before a copy gives up renaming.
constexpr int mostPictureNames = 100'000;

std::int64_t capFor(std::string_view path) {
  if (path.starts_with(modelsPrefix)) return OBJLimits::model.bytes;
  if (path == "materials.json") return ModelMaterials::limits.bytes;
  return MapWadLimits::standard.textureBytes;
}

std::optional<JSONValue> parseMaterials(const std::optional<Bytes>& book) {
  if (!book) return std::nullopt;
  try {
    return JSONValue::parse(*book, bookLimits);
  } catch (const JSONParseError&) {
    return std::nullopt;
  }
}

std::string_view trimmed(std::string_view s) {
  std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// One plan in the making: the source and target folders and the files so far.
class Planner {
 public:
  Planner(const ModelCopy::Folder& from, const ModelCopy::Folder& into, ModelCopy::Plan& plan)
      : from_(from), into_(into), plan_(plan) {}

  JSONValue carried(const JSONValue& entry) {
    const JSONObject* object = entry.asObject();
    if (!object) return entry;
    JSONObject out = *object;
    for (std::string_view key : {"texture", "normal"})
      if (const JSONValue* v = object->find(key); v && v->asString())
        out.set(std::string(key), JSONValue::string(picture(*v->asString())));
    return JSONValue::object(std::move(out));
  }

 private:
  // The name the picture has in the target, copying it there when needed.
  std::string picture(const std::string& name) {
    if (name.starts_with("base:") || !ModelFiles::isInside(name)) return name;
    auto source = from_.file("textures/" + name);
    if (!source) return name;
    for (int n = 1; n <= mostPictureNames; ++n) {
      std::string candidate = n == 1 ? name : numbered(name, n);
      std::string path = "textures/" + candidate;
      auto planned = plan_.files.find(path);
      auto existing = planned != plan_.files.end() ? planned->second : into_.file(path);
      if (!existing) {
        plan_.files[path] = *source;
        return candidate;
      }
      if (*existing == *source) return candidate;
    }
    return name;
  }

  static std::string numbered(const std::string& name, int n) {
    auto slash = name.rfind('/');
    auto dot = name.rfind('.');
    bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    std::string stem = hasExtension ? name.substr(0, dot) : name;
    return stem + "-" + std::to_string(n) + (hasExtension ? name.substr(dot) : "");
  }

  const ModelCopy::Folder& from_;
  const ModelCopy::Folder& into_;
  ModelCopy::Plan& plan_;
};

std::string modelFile(const std::string& name, MapWad::ModelLevel level) {
  return std::string(modelsPrefix) + name + std::string(MapWad::rawValue(level)) + ".obj";
}

// Level files go across under the new name; a replaced level the source lacks goes.
ModelCopy::Names copyLevels(const std::string& n, const std::string& t, const ModelCopy::Folder& from,
                            const ModelCopy::Folder& into, bool replace, ModelCopy::Plan& plan) {
  ModelCopy::Names used;
  for (auto level : MapWad::allModelLevels) {
    auto bytes = from.file(modelFile(n, level));
    std::string target = modelFile(t, level);
    if (bytes) {
      used.merge(ModelCopy::usemtl(*bytes));
      plan.files[target] = std::move(bytes);
    } else if (replace && into.file(target)) {
      plan.files[target] = std::nullopt;
    }
  }
  return used;
}

void carryMaterials(const std::string& n, const std::string& t, const ModelCopy::Names& used,
                    const JSONObject& source, JSONObject& book, Planner& planner) {
  for (const std::string& m : used) {
    if (const JSONValue* own = source.find(n + "/" + m)) {
      book.set(t + "/" + m, planner.carried(*own));
    } else if (const JSONValue* shared = source.find(m)) {
      JSONValue entry = planner.carried(*shared);
      const JSONValue* there = book.find(m);
      if (!there)
        book.set(m, std::move(entry));
      else if (!(*there == entry))
        book.set(t + "/" + m, std::move(entry));
    }
  }
}

}  // namespace

ModelCopy::Folder ModelCopy::Folder::disk(const fs::path& root) {
  auto index = std::make_shared<const ModelFolder>(root / "models");
  Folder folder;
  for (const auto& [name, path] : index->files)
    if (auto plain = plainName(name)) folder.models.insert(*plain);
  folder.file = [index, root](const std::string& path) -> std::optional<Bytes> {
    if (path.starts_with(modelsPrefix)) {
      auto found = index->files.find(std::string_view(path).substr(modelsPrefix.size()));
      if (found == index->files.end()) return std::nullopt;
      return ModelFiles::read(found->second, capFor(path));
    }
    if (!ModelFiles::isInside(path)) return std::nullopt;
    return ModelFiles::read(root / path, capFor(path));
  };
  return folder;
}

ModelCopy::Folder ModelCopy::Folder::files(std::map<std::string, Bytes> files) {
  auto shared = std::make_shared<const std::map<std::string, Bytes>>(std::move(files));
  Folder folder;
  for (const auto& [path, bytes] : *shared)
    if (path.starts_with(modelsPrefix))
      if (auto plain = plainName(std::string_view(path).substr(modelsPrefix.size())))
        folder.models.insert(*plain);
  folder.file = [shared](const std::string& path) -> std::optional<Bytes> {
    auto found = shared->find(path);
    if (found == shared->end()) return std::nullopt;
    return found->second;
  };
  return folder;
}

std::optional<std::string> ModelCopy::plainName(std::string_view fileName) {
  if (!fileName.ends_with(".obj")) return std::nullopt;
  std::string_view stem = fileName.substr(0, fileName.size() - 4);
  if (stem.empty() || stem.find('.') != std::string_view::npos || stem.find("--") != std::string_view::npos)
    return std::nullopt;
  return std::string(stem);
}

std::string ModelCopy::unique(const std::string& name, const Names& taken) {
  if (!taken.contains(name)) return name;
  std::string head = name.substr(0, 60);
  for (std::uint64_t n = 2;; ++n) {
    std::string candidate = head + "-" + std::to_string(n);
    if (!taken.contains(candidate)) return candidate;
  }
}

ModelCopy::Names ModelCopy::usemtl(ByteView obj) {
  std::string text = lossyUTF8(asText(obj));
  Names names;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::string_view line = std::string_view(text).substr(start, end - start);
    start = end + 1;
    line.remove_prefix(std::min(line.size(), line.find_first_not_of(" \t")));
    if (!line.starts_with("usemtl ") && !line.starts_with("usemtl\t")) continue;
    std::string_view rest = line.substr(7);
    rest = trimmed(rest.substr(0, rest.find('#')));
    if (!rest.empty()) names.emplace(rest);
  }
  return names;
}

JSONObject ModelCopy::materialsObject(const std::optional<Bytes>& book) {
  auto root = parseMaterials(book);
  const JSONObject* top = root ? root->asObject() : nullptr;
  const JSONValue* materials = top ? top->find("materials") : nullptr;
  const JSONObject* object = materials ? materials->asObject() : nullptr;
  return object ? *object : JSONObject();
}

std::optional<ModelCopy::Plan> ModelCopy::plan(const std::string& model, const Folder& from,
                                               const Folder& into, const std::optional<std::string>& newName,
                                               bool replace) {
  if (!from.file(modelFile(model, MapWad::ModelLevel::near))) return std::nullopt;
  Plan plan;
  plan.name = newName.value_or(model);
  if (!replace) plan.name = unique(plan.name, into.models);
  // The name becomes part of file paths in the target.
  if (!MapWad::isName(plan.name)) return std::nullopt;
  Names used = copyLevels(model, plan.name, from, into, replace, plan);

  JSONObject source = materialsObject(from.file("materials.json"));
  auto targetBytes = into.file("materials.json");
  auto targetDocument = parseMaterials(targetBytes);
  JSONObject original = materialsObject(targetBytes);
  JSONObject book = original;
  if (replace) {
    JSONObject kept;
    for (const auto& m : book.members())
      if (!m.key.starts_with(plan.name + "/")) kept.set(m.key, m.value);
    book = std::move(kept);
  }
  Planner planner(from, into, plan);
  carryMaterials(model, plan.name, used, source, book, planner);
  if (!(book == original)) {
    JSONObject document;
    if (targetDocument && targetDocument->asObject()) document = *targetDocument->asObject();
    document.set("materials", JSONValue::object(std::move(book)));
    plan.files["materials.json"] = JSONValue::object(std::move(document)).prettyData();
  }
  return plan;
}

}  // namespace tavik
