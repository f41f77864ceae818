#include "TavikCore/Models/PropScene.h"

#include <cmath>

#include "TavikFoundation/JSON/JSONFields.h"
#include "TavikCore/Models/BookReading.h"
#include "TavikCore/Models/MapProps.h"
#include "TavikCore/Models/ModelMaterials.h"
#include "TavikCore/Models/QuotedName.h"

namespace tavik {

namespace {

constexpr JSONValue::ParseLimits parseLimits{8, 200'000, 256};

[[noreturn]] void fail(std::string path, std::string message) {
  throw MapDecodeError(std::move(path), std::move(message));
}

void ranged(JSONFields& f, std::string_view key, double& value, double lo, double hi, const char* message) {
  value = f.number(key, value);
  if (!(value >= lo && value <= hi)) fail(f.at(key), message);
}

std::map<std::string, Vec3f> tints(const JSONValue* value, const std::string& path) {
  if (!value) return {};
  const JSONObject* object = value->asObject();
  if (!object) fail(path, "tint is { \"paint\": \"#rrggbb\" }");
  std::map<std::string, Vec3f> out;
  for (const auto& member : object->members()) {
    std::string entry = path + "." + member.key;
    if (!ModelMaterials::isTint(member.key))
      fail(entry, "only tint materials (kit, accent, skin, hair, clothes, paint, and those with a -word)");
    const std::string* text = member.value.asString();
    auto colour = text ? ModelMaterials::colour(*text) : std::nullopt;
    if (!colour) fail(entry, "a colour is \"#rrggbb\"");
    out.emplace(member.key, *colour);
  }
  return out;
}

PropScene::Piece piece(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  PropScene::Piece p;
  p.model = f.string("model");
  if (!MapProps::validRef(p.model)) fail(f.at("model"), "a model is its name in models/ or \"base:<name>\"");
  p.at = f.point("at");
  if (!(std::abs(p.at.x) <= 2000 && std::abs(p.at.y) <= 2000))
    fail(f.at("at"), "a piece is within 2,000 m of the scene's middle");
  ranged(f, "yaw", p.yaw, -3600, 3600, "yaw is degrees, -3600\u20133600");
  ranged(f, "scale", p.scale, 0.01, 100, "scale is 0.01\u2013100");
  ranged(f, "lift", p.lift, -500, 500, "lift is within 500 m");
  p.flat = f.boolean("flat", false);
  p.tint = tints(f.find("tint"), f.at("tint"));
  refuseUnknownKeys(f, "isn't a field of a piece (model, at, yaw, scale, lift, flat, tint)");
  return p;
}

}  // namespace

PropScene PropScene::read(ByteView data) {
  if (static_cast<std::int64_t>(data.size()) > limits.bytes)
    fail("", "a scene is at most " + std::to_string(limits.bytes) + " bytes");
  JSONValue root = parseBook(data, parseLimits);
  JSONFields top(root, "");
  const JSONArray& list = JSONValue::array(top.need("pieces"), "pieces");
  refuseUnknownKeys(top, "isn't a field of a scene (pieces)");
  if (list.empty() || static_cast<std::int64_t>(list.size()) > limits.pieces)
    fail("pieces", "a scene has 1\u2013" + std::to_string(limits.pieces) + " pieces");
  PropScene scene;
  scene.pieces.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i)
    scene.pieces.push_back(piece(list[i], JSONValue::elementPath("pieces", i)));
  return scene;
}

PropScene::Checked PropScene::check(ByteView data, const std::string& name,
                                    const std::set<std::string, std::less<>>& models) {
  std::string file = "scenes/" + name + ".json";
  Checked out;
  try {
    out.scene = read(data);
  } catch (const MapDecodeError& e) {
    out.issues.push_back(readingIssue(file, e));
    return out;
  } catch (const std::exception& e) {
    out.issues.push_back(MapIssue::error(file, e.what()));
    return out;
  }
  std::set<std::string, std::less<>> reported;
  const auto& pieces = out.scene->pieces;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::string& model = pieces[i].model;
    if (model.starts_with("base:") || models.contains(model) || !reported.insert(model).second) continue;
    out.issues.push_back(
        MapIssue::error(file + " pieces[" + std::to_string(i) + "].model",
                        quotedName(model) + " isn't in models/ (or a base model, \"base:<name>\")"));
  }
  return out;
}

}  // namespace tavik
