#pragma once
// Plans the copy of one model, with its lighter versions, the materials its
// meshes use and the pictures those name, from one model folder into another.
// It reads through two abstract folders and writes nothing itself.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct ModelCopy {
  using Names = std::set<std::string, std::less<>>;

  // A model folder as the copier sees it. Paths are relative, "/"-separated,
  // in a map folder's layout ("models/tree.obj", "materials.json", "textures/bark.png").
  struct Folder {
    // One file's bytes, or nothing when it is missing or can't be read; safe from any thread.
    std::function<std::optional<Bytes>(const std::string&)> file;
    // The plain names of the models it holds.
    Names models;

    // Model files are found by name anywhere under "models/"; every read is
    // bounded, and a path that would leave the folder reads as nothing.
    static Folder disk(const std::filesystem::path& root);
    static Folder files(std::map<std::string, Bytes> files);
  };

  struct Plan {
    // The model's name in the target.
    std::string name;
    // Bytes: write this file; nothing: remove it.
    std::map<std::string, std::optional<Bytes>> files;
    friend bool operator==(const Plan&, const Plan&) = default;
  };

  // "tree.obj" gives "tree"; lighter versions, route files ("--") and ".obj" give nothing.
  static std::optional<std::string> plainName(std::string_view fileName);
  // The name itself when free, else its first 60 bytes, "-" and the first free n from 2.
  static std::string unique(const std::string& name, const Names& taken);
  // The material names of an OBJ file's usemtl lines.
  static Names usemtl(ByteView obj);
  // The "materials" object of a materials book; empty when there is none.
  static JSONObject materialsObject(const std::optional<Bytes>& book);
  // Nothing when the source has no such model, or when the name it would get
  // in the target isn't a valid map name.
  static std::optional<Plan> plan(const std::string& model, const Folder& from, const Folder& into,
                                  const std::optional<std::string>& newName, bool replace);
};

}  // namespace tavik
