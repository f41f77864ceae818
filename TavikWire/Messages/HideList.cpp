#include "TavikWire/Messages/HideList.h"

#include <algorithm>
#include <cmath>

#include "TavikFoundation/JSON/MapDecodeError.h"
#include "TavikFoundation/Text/AsciiText.h"
#include "TavikWire/Messages/JSONWire.h"

namespace tavik {
namespace {

bool signableTime(double issued) {
  return std::isfinite(issued) && std::fabs(issued) < 1e15;
}

std::string head(std::string_view label, std::int64_t version, double issued) {
  // A time no clock gives can't be signed over; it is written as 0, and the checks refuse it.
  const std::int64_t seconds = signableTime(issued) ? static_cast<std::int64_t>(issued) : 0;
  return std::string(label) + std::to_string(version) + "|" + std::to_string(seconds);
}

bool verifies(const std::string& signatureHex, const std::string& keyHex, const Bytes& message) {
  const auto key = bytesFromHex(keyHex);
  const auto signature = bytesFromHex(signatureHex);
  return key && signature && Identity::verify(*signature, message, *key);
}

bool isMapID(const std::string& id) {
  return isLowerHex(id, 64);
}

std::optional<HideList::Entry::Action> actionNamed(std::string_view text) {
  using A = HideList::Entry::Action;
  for (A a : {A::hideName, A::bar})
    if (HideList::Entry::actionName(a) == text) return a;
  return std::nullopt;
}

}  // namespace

std::string_view HideList::Entry::actionName(Action action) {
  return action == Action::bar ? "bar" : "hideName";
}

Bytes HideList::signedBytes() const {
  std::string text = head(label, version, issued);
  for (const Entry& e : entries)
    text += "|" + e.key + ":" + e.nameHash.value_or("") + ":" + std::string(Entry::actionName(e.action));
  return Bytes(text.begin(), text.end());
}

Bytes HideList::zazaSignedBytes() const {
  std::string text = head(zazaLabel, version, issued);
  if (zaza)
    for (const std::string& id : *zaza) text += "|" + id;
  return Bytes(text.begin(), text.end());
}

bool HideList::isValid(const std::vector<std::string>& trusting) const {
  if (!signableTime(issued)) return false;
  if (std::find(trusting.begin(), trusting.end(), maintainer) == trusting.end()) return false;
  return verifies(signature, maintainer, signedBytes());
}

bool HideList::zazaAreSigned() const {
  if (!signableTime(issued) || !zazaSignature) return false;
  return verifies(*zazaSignature, maintainer, zazaSignedBytes());
}

bool HideList::isPlausible() const {
  return std::isfinite(issued) && issued >= 0 && issued <= 1e11 && version >= 0 && version <= 1'000'000'000 &&
         entries.size() <= 100'000 && (!zaza || zaza->size() <= 100'000);
}

std::set<std::string> HideList::hiddenZaza() const {
  std::set<std::string> out;
  if (!zaza || !zazaAreSigned()) return out;
  for (const std::string& id : *zaza)
    if (isMapID(id)) out.insert(id);
  return out;
}

void HideList::sign(const Identity& by) {
  maintainer = hex(by.publicKey());
  signature = hex(by.sign(signedBytes()));
  if (zaza && !zaza->empty()) {
    zazaSignature = hex(by.sign(zazaSignedBytes()));
  } else {
    zaza.reset();
    zazaSignature.reset();
  }
}

HideList HideList::next(const std::optional<Entry>& adding, const std::vector<std::string>& maps, double at,
                        const Identity& by) const {
  HideList out = *this;
  if (adding) {
    std::erase_if(out.entries, [&](const Entry& e) { return e.key == adding->key; });
    out.entries.push_back(*adding);
  }
  std::vector<std::string> ids = out.zaza.value_or(std::vector<std::string>{});
  for (const std::string& id : maps)
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  out.zaza = std::move(ids);
  out.version = version + 1;
  out.issued = std::round(at);
  out.sign(by);
  return out;
}

JSONValue HideList::json() const {
  JSONArray list;
  for (const Entry& e : entries)
    list.push_back(JSONWire::Writer()
                       .text("key", e.key)
                       .text("nameHash", e.nameHash)
                       .text("action", std::string(Entry::actionName(e.action)))
                       .text("note", e.note)
                       .done());
  JSONObject o = *JSONWire::Writer()
                      .whole("version", version)
                      .real("issued", issued)
                      .text("signature", signature)
                      .text("maintainer", maintainer)
                      .texts("zaza", zaza)
                      .text("zazaSignature", zazaSignature)
                      .done()
                      .asObject();
  o.set("entries", JSONValue::array(std::move(list)));
  return JSONValue::object(std::move(o));
}

HideList HideList::read(const JSONValue& json) {
  const JSONWire::Reader r(json);
  HideList list;
  list.version = r.whole("version");
  list.issued = r.real("issued");
  list.signature = r.text("signature");
  list.maintainer = r.text("maintainer");
  list.zaza = r.optionalTexts("zaza");
  list.zazaSignature = r.optionalText("zazaSignature");
  const JSONValue* entries = json.asObject()->find("entries");
  if (!entries) throw MapDecodeError("entries", "is missing");
  list.entries = JSONValue::list(*entries, "entries", [](const JSONValue& v, const std::string&) {
    const JSONWire::Reader e(v);
    const auto action = actionNamed(e.text("action"));
    if (!action) throw MapDecodeError("action", "not an action");
    return Entry{e.text("key"), e.optionalText("nameHash"), *action, e.optionalText("note")};
  });
  return list;
}

}  // namespace tavik
