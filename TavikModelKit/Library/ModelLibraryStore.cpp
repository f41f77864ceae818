#include <fstream>
#include <iterator>
#include <mutex>

#include "TavikCore/BuiltInPacks/BuiltInPacks.h"
#include "TavikCore/Models/BaseFolder.h"
#include "TavikCore/Models/ModelFolder.h"
#include "TavikCore/Models/ModelNames.h"
#include "TavikModelKit/Library/ModelLibrary.h"

namespace tavik {

namespace fs = std::filesystem;

namespace {

// Process-wide tables, each behind its own lock, held only to look up or store.
template <class T>
struct Locked {
  std::mutex lock;
  T value{};
};

struct BaseList {
  std::once_flag once;
  std::optional<ModelFolder> folder;
};

Locked<bool>& hiPreferred() {
  static Locked<bool> v;
  return v;
}
Locked<std::map<std::string, fs::path>>& folders() {
  static Locked<std::map<std::string, fs::path>> v;
  return v;
}
Locked<std::map<std::string, ModelLibrary::ModelRef>>& cache() {
  static Locked<std::map<std::string, ModelLibrary::ModelRef>> v;
  return v;
}
Locked<std::map<std::string, ModelMaterials>>& materialCache() {
  static Locked<std::map<std::string, ModelMaterials>> v;
  return v;
}
Locked<std::map<std::string, std::function<void()>>>& hooks() {
  static Locked<std::map<std::string, std::function<void()>>> v;
  return v;
}
Locked<std::optional<fs::path>>& resourceRoot() {
  static Locked<std::optional<fs::path>> v;
  return v;
}
BaseList& baseList() {
  static BaseList v;
  return v;
}

bool validName(std::string_view name) {
  return name != "." && name != ".." && ModelNames::isValid(name);
}

struct Split {
  std::string library, model;
};

std::optional<Split> split(std::string_view name) {
  auto colon = name.find(':');
  Split s{"base", std::string(name)};
  if (colon != std::string_view::npos)
    s = {std::string(name.substr(0, colon)), std::string(name.substr(colon + 1))};
  if (!validName(s.library) || !validName(s.model)) return std::nullopt;
  return s;
}

std::optional<fs::path> existing(const fs::path& p) {
  std::error_code e;
  return fs::is_regular_file(p, e) ? std::optional(p) : std::nullopt;
}

std::optional<Bytes> readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// No LZFSE decoder is available to us; compressed files read as failures,
// which the library treats as misses.
std::optional<Bytes> decompressLZFSE(const Bytes&) {
  return std::nullopt;
}

}  // namespace

void ModelLibrary::useResources(fs::path root) {
  auto& r = resourceRoot();
  std::lock_guard g(r.lock);
  r.value = std::move(root);
}

std::optional<fs::path> ModelLibrary::resources() {
  {
    auto& r = resourceRoot();
    std::lock_guard g(r.lock);
    if (r.value) return r.value;
  }
  if (auto zaza = BuiltInPacks::locate()) return zaza->parent_path();
  return std::nullopt;
}

std::optional<fs::path> ModelLibrary::baseFile(std::string_view fileName) {
  auto& list = baseList();
  std::call_once(list.once, [&] {
    if (auto root = resources()) list.folder.emplace(BaseFolder::modelsURL(*root));
  });
  if (!list.folder) return std::nullopt;
  auto it = list.folder->files.find(fileName);
  if (it == list.folder->files.end()) return std::nullopt;
  return it->second;
}

void ModelLibrary::registerFolder(const std::string& library, fs::path folder) {
  auto& f = folders();
  std::lock_guard g(f.lock);
  f.value[library] = std::move(folder);
}

std::optional<fs::path> ModelLibrary::folder(const std::string& library) {
  auto& f = folders();
  std::lock_guard g(f.lock);
  auto it = f.value.find(library);
  return it == f.value.end() ? std::nullopt : std::optional(it->second);
}

std::optional<fs::path> ModelLibrary::url(std::string_view name, Level level) {
  auto s = split(name);
  if (!s) return std::nullopt;
  std::string file = s->model + std::string(rawValue(level));
  if (auto registered = folder(s->library)) return existing(*registered / "models" / (file + ".obj"));
  auto root = resources();
  if (s->library == "base") {
    if (auto f = baseFile(file + ".obj")) return f;
    if (auto f = baseFile(file + ".objz")) return f;
    return root ? existing(*root / (file + ".obj")) : std::nullopt;
  }
  if (!root) return std::nullopt;
  fs::path models = *root / "Zaza" / s->library / "models";
  if (auto f = existing(models / (file + ".obj"))) return f;
  return existing(models / (file + ".objz"));
}

ModelMaterials ModelLibrary::materials(const std::string& library) {
  auto& c = materialCache();
  {
    std::lock_guard g(c.lock);
    if (auto it = c.value.find(library); it != c.value.end()) return it->second;
  }
  std::optional<fs::path> file;
  if (auto registered = folder(library))
    file = *registered / "materials.json";
  else if (auto root = resources())
    file = library == "base" ? BaseFolder::book("materials.json", *root)
                             : *root / "Zaza" / library / "materials.json";
  ModelMaterials table;
  if (file && validName(library))
    if (auto bytes = readFile(*file)) try {
        table = ModelMaterials::read(*bytes);
      } catch (const std::exception&) {
        table = {};
      }
  std::lock_guard g(c.lock);
  c.value[library] = table;
  return table;
}

ModelLibrary::ModelRef ModelLibrary::load(const fs::path& file, const std::string& name,
                                          const ModelMaterials& materials, Level level,
                                          const std::string& library) {
  auto bytes = readFile(file);
  if (!bytes) return nullptr;
  if (file.extension() == ".objz") {
    bytes = decompressLZFSE(*bytes);
    if (!bytes) return nullptr;
  }
  try {
    OBJModel obj = OBJModel::read(*bytes, limits(level));
    return std::make_shared<const Model>(convert(obj, name, materials, level, library));
  } catch (const std::exception&) {
    return nullptr;
  }
}

ModelLibrary::ModelRef ModelLibrary::model(std::string_view name, Level level) {
  if (level == Level::near && prefersHi())
    if (auto hi = model(name, Level::hi, true)) return hi;
  return model(name, level, true);
}

ModelLibrary::ModelRef ModelLibrary::model(std::string_view name, Level level, bool exactly) {
  std::string key = std::string(name) + std::string(rawValue(level));
  auto& c = cache();
  {
    std::lock_guard g(c.lock);
    if (auto it = c.value.find(key); it != c.value.end()) return it->second;
  }
  ModelRef result;
  if (auto s = split(name))
    if (auto file = url(name, level))
      result = load(*file, s->model, materials(s->library), level, s->library);
  std::lock_guard g(c.lock);
  c.value[key] = result;
  return result;
}

bool ModelLibrary::prefersHi() {
  auto& h = hiPreferred();
  std::lock_guard g(h.lock);
  return h.value;
}

void ModelLibrary::setPrefersHi(bool hi) {
  auto& h = hiPreferred();
  std::lock_guard g(h.lock);
  h.value = hi;
}

void ModelLibrary::release() {
  {
    auto& c = cache();
    std::lock_guard g(c.lock);
    c.value.clear();
  }
  {
    auto& m = materialCache();
    std::lock_guard g(m.lock);
    m.value.clear();
  }
  std::vector<std::function<void()>> run;
  {
    auto& h = hooks();
    std::lock_guard g(h.lock);
    for (const auto& [k, hook] : h.value) run.push_back(hook);
  }
  for (const auto& hook : run)
    if (hook) hook();
}

void ModelLibrary::onRelease(const std::string& key, std::function<void()> hook) {
  auto& h = hooks();
  std::lock_guard g(h.lock);
  h.value.emplace(key, std::move(hook));
}

}  // namespace tavik
