#include "TavikCore/Ledger/TallyBook.h"

#include <algorithm>

#include "TavikFoundation/Bytes/Base64.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {
namespace {

std::string subjectText(const TallyRecord& record) {
  return record.msg.subject().description();
}

std::optional<std::vector<Bytes>> savedRecords(ByteView saved) {
  try {
    const JSONValue json = JSONValue::parse(saved);
    const JSONObject* o = json.asObject();
    if (!o) return std::nullopt;
    const JSONValue* format = o->find("format");
    const JSONValue* records = o->find("records");
    if (!format || !records) return std::nullopt;
    JSONValue::signed64(*format, "format");
    std::vector<Bytes> out;
    for (const JSONValue& v : JSONValue::array(*records, "records")) {
      auto raw = bytesFromBase64(JSONValue::string(v, "records"));
      if (!raw) return std::nullopt;
      out.push_back(std::move(*raw));
    }
    return out;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

TallyBook::TallyBook(ByteView saved, const TallyTrust& trust) {
  if (auto raws = savedRecords(saved))
    for (const Bytes& raw : *raws) take(raw, trust);
}

bool TallyBook::take(const TallyRecord& record) {
  const Slot slot{subjectText(record), record.writer};
  if (auto at = held_.find(slot); at != held_.end()) {
    const TallyRecord& held = at->second;
    if (held.time > record.time) return false;
    if (held.time == record.time && !(held.id() < record.id())) return false;
    at->second = record;
    return true;  // a replacement leaves the count as it was
  }
  held_.emplace(slot, record);
  trim();
  return held_.contains(slot);
}

bool TallyBook::take(ByteView raw, const TallyTrust& trust) {
  auto record = trust.open(raw);
  return record && take(*record);
}

void TallyBook::trim() {
  while (maxRecords >= 0 && held_.size() > static_cast<std::size_t>(maxRecords)) {
    // The oldest goes; among equal times the alphabetically first subject.
    auto oldest = std::min_element(held_.begin(), held_.end(), [](const auto& a, const auto& b) {
      if (a.second.time != b.second.time) return a.second.time < b.second.time;
      return a.first.first < b.first.first;
    });
    held_.erase(oldest);
  }
}

std::optional<TallyRecord> TallyBook::latest(const TallySubject& subject) const {
  const std::string text = subject.description();
  const TallyRecord* best = nullptr;
  for (const auto& [slot, record] : held_) {
    if (slot.first != text) continue;
    const bool better = !best || record.msg.issued() > best->msg.issued() ||
                        (record.msg.issued() == best->msg.issued() && record.time > best->time);
    if (better) best = &record;
  }
  if (!best) return std::nullopt;
  return *best;
}

std::vector<TallyRecord> TallyBook::records() const {
  std::vector<std::pair<const Slot*, const TallyRecord*>> order;
  order.reserve(held_.size());
  for (const auto& [slot, record] : held_) order.emplace_back(&slot, &record);
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    if (a.first->first != b.first->first) return a.first->first < b.first->first;
    return a.second->time < b.second->time;
  });
  std::vector<TallyRecord> out;
  out.reserve(order.size());
  for (const auto& entry : order) out.push_back(*entry.second);
  return out;
}

void TallyBook::keep(const TallyTrust& trusted) {
  std::erase_if(held_, [&](const auto& entry) { return !trusted.trusts(entry.first.second); });
}

bool TallyBook::isChecked(std::int64_t day) const {
  for (const auto& [slot, d] : held_) {
    const DayTally* tally = d.msg.as<DayTally>();
    if (!tally || tally->day != day) continue;
    const std::string signer = hex(d.writer).substr(0, 16);
    const std::string of = hex(d.id());
    for (const auto& [other, a] : held_) {
      const AttestTally* attest = a.msg.as<AttestTally>();
      if (attest && a.writer != d.writer && attest->day == day && attest->signer == signer &&
          attest->of == of && attest->agrees)
        return true;
    }
  }
  return false;
}

Bytes TallyBook::encoded() const {
  JSONArray raws;
  for (const TallyRecord& r : records()) raws.push_back(JSONValue::string(base64(r.raw)));
  try {
    return JSONValue::object(
               {{"format", JSONValue::signedInteger(1)}, {"records", JSONValue::array(std::move(raws))}})
        .canonicalDataEscapingSlashes();
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace tavik
