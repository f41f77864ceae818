#include "Tavik_Zaza/Plan/PlanPath.h"

#include <algorithm>
#include <cmath>

namespace tavik {

namespace {

void setAt(JSONValue& value, const PlanPath& path, std::size_t at, const std::optional<JSONValue>& newValue) {
  if (at == path.size()) {
    if (newValue) value = *newValue;
    return;
  }
  const bool last = at + 1 == path.size();
  if (const std::string* key = path[at].key()) {
    JSONObject object = value.asObject() ? *value.asObject() : JSONObject{};
    if (last) {
      if (newValue) {
        object.set(*key, *newValue);
      } else if (auto found = object.indexOf(*key)) {
        std::vector<JSONObject::Member> kept;
        for (std::size_t k = 0; k < object.size(); ++k)
          if (k != *found) kept.push_back(object.members()[k]);
        object = JSONObject(std::move(kept));
      }
    } else {
      const JSONValue* found = object.find(*key);
      JSONValue child = found ? *found : JSONValue::object(JSONObject{});
      setAt(child, path, at + 1, newValue);
      object.set(*key, std::move(child));
    }
    value = JSONValue::object(std::move(object));
    return;
  }
  const std::int64_t i = *path[at].index();
  const JSONArray* array = value.asArray();
  if (!array) return;
  const auto n = static_cast<std::int64_t>(array->size());
  if (!last) {
    if (i < 0 || i >= n) return;
    JSONArray elements = *array;
    setAt(elements[std::size_t(i)], path, at + 1, newValue);
    value = JSONValue::array(std::move(elements));
    return;
  }
  if (newValue) {
    if (i < 0 || i > n) return;
    JSONArray elements = *array;
    if (i == n)
      elements.push_back(*newValue);
    else
      elements[std::size_t(i)] = *newValue;
    value = JSONValue::array(std::move(elements));
  } else {
    if (i < 0 || i >= n) return;
    JSONArray elements = *array;
    elements.erase(elements.begin() + i);
    value = JSONValue::array(std::move(elements));
  }
}

}  // namespace

std::string PlanStep::description() const {
  if (const std::string* k = key()) return *k;
  return "[" + std::to_string(*index()) + "]";
}

std::optional<JSONValue> PlanJSON::get(const JSONValue& value, const PlanPath& path) {
  const JSONValue* at = &value;
  for (const auto& step : path) {
    if (const std::string* key = step.key()) {
      const JSONObject* object = at->asObject();
      at = object ? object->find(*key) : nullptr;
    } else {
      const JSONArray* array = at->asArray();
      std::int64_t i = *step.index();
      at = array && i >= 0 && i < static_cast<std::int64_t>(array->size()) ? &(*array)[std::size_t(i)]
                                                                           : nullptr;
    }
    if (!at) return std::nullopt;
  }
  return *at;
}

void PlanJSON::set(JSONValue& value, const PlanPath& path, const std::optional<JSONValue>& newValue) {
  setAt(value, path, 0, newValue);
}

void PlanJSON::append(JSONValue& value, const JSONValue& element, const PlanPath& path) {
  JSONArray elements;
  if (auto found = get(value, path); found && found->asArray()) elements = *found->asArray();
  elements.push_back(element);
  set(value, path, JSONValue::array(std::move(elements)));
}

void PlanJSON::remove(JSONValue& value, const PlanPath& path, bool dropEmpty) {
  set(value, path, std::nullopt);
  if (!dropEmpty || path.size() < 2) return;
  PlanPath parent(path.begin(), path.end() - 1);
  auto p = get(value, parent);
  if (!p || !p->asArray() || !p->asArray()->empty()) return;
  set(value, parent, std::nullopt);
  if (path.size() < 3) return;
  PlanPath grand(path.begin(), path.end() - 2);
  auto g = get(value, grand);
  if (g && g->asObject() && g->asObject()->empty()) set(value, grand, std::nullopt);
}

std::optional<Point2> PlanJSON::point(const JSONValue& value) {
  const JSONArray* a = value.asArray();
  if (!a || a->size() < 2) return std::nullopt;
  const double* x = (*a)[0].asNumber();
  const double* y = (*a)[1].asNumber();
  if (!x || !y) return std::nullopt;
  return Point2{*x, *y};
}

std::vector<Point2> PlanJSON::points(const JSONValue& value) {
  std::vector<Point2> out;
  if (const JSONArray* a = value.asArray()) {
    out.reserve(a->size());
    for (const auto& e : *a)
      if (auto p = point(e)) out.push_back(*p);
  }
  return out;
}

double PlanJSON::centimetres(double metres) {
  return std::round(metres * 100) / 100 + 0.0;
}

JSONValue PlanJSON::metresPoint(Point2 p) {
  return JSONValue::array({JSONValue::num(centimetres(p.x)), JSONValue::num(centimetres(p.y))});
}

JSONValue PlanJSON::metresList(const std::vector<Point2>& points) {
  JSONArray out;
  out.reserve(points.size());
  for (Point2 p : points) out.push_back(metresPoint(p));
  return JSONValue::array(std::move(out));
}

std::string PlanJSON::uniqueName(const std::string& base, const std::vector<std::string>& among) {
  std::size_t n = among.size() + 1;
  while (std::find(among.begin(), among.end(), base + " " + std::to_string(n)) != among.end()) ++n;
  return base + " " + std::to_string(n);
}

}  // namespace tavik
