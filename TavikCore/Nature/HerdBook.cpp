#include "TavikCore/Nature/HerdBook.h"

#include <cmath>
#include "TavikCore/Nature/KeyedBook.h"

#include "TavikCore/Nature/LooseNames.h"

namespace tavik {

const BookFile HerdBook::file{"herds.json", HerdBook::maxBytes, {8, 20'000, 256}, "1 MB"};

using book::fail;

namespace {

HerdBook::Herd herd(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  HerdBook::Herd h;
  const std::string* model = f.need("model").asString();
  if (!model || !loose::isModelRef(*model))
    fail(f.at("model"), "a model is its name (\"deer\") or \"base:<name>\"");
  h.model = *model;
  const double count = f.number("count");
  const double spread = f.number("spread");
  const double spacing = f.number("spacing", 0);
  const double sink = f.number("sink", 0);
  if (!book::inRange(count, 1, 200) || count != std::floor(count)) fail(f.at("count"), "1\u2013200 animals");
  if (!(spread > 0 && spread <= 2000)) fail(f.at("spread"), "spread is 0\u20132000 m");
  if (!book::inRange(spacing, 0, 100) || !book::inRange(sink, -5, 5))
    fail(f.at("spacing"), "spacing is 0\u2013100 m, sink within 5 m");
  h.count = static_cast<std::int64_t>(count);
  h.spread = static_cast<float>(spread);
  h.spacing = static_cast<float>(spacing);
  h.sink = static_cast<float>(sink);
  if (const JSONValue* vary = f.find("vary")) h.vary = ModelVary::read(*vary, f.at("vary"));
  refuseUnknownKeys(f, "isn't a field of a herd (model, count, spread, spacing, sink, vary)");
  return h;
}

}  // namespace

HerdBook HerdBook::read(ByteView data) {
  return {keyed::read(file, data, "herds", "expected { \"kind\": { \u2026 } }", herd)};
}

}  // namespace tavik
