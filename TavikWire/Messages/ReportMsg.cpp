#include "TavikWire/Messages/ReportMsg.h"

#include "TavikFoundation/JSON/MapDecodeError.h"
#include "TavikWire/Messages/JSONWire.h"

namespace tavik {

std::string_view ReportMsg::reasonName(Reason reason) {
  switch (reason) {
    case Reason::offensive:
      return "offensive";
    case Reason::impersonation:
      return "impersonation";
    case Reason::advertising:
      return "advertising";
  }
  return "offensive";
}

std::optional<ReportMsg::Reason> ReportMsg::reasonNamed(std::string_view text) {
  for (Reason r : {Reason::offensive, Reason::impersonation, Reason::advertising})
    if (reasonName(r) == text) return r;
  return std::nullopt;
}

JSONValue ReportMsg::json() const {
  return JSONWire::Writer()
      .text("target", target)
      .text("nameHash", nameHash)
      .text("reason", std::string(reasonName(reason)))
      .done();
}

ReportMsg ReportMsg::read(const JSONValue& json) {
  const JSONWire::Reader r(json);
  const auto reason = reasonNamed(r.text("reason"));
  if (!reason) throw MapDecodeError("reason", "not a report reason");
  return {r.text("target"), r.text("nameHash"), *reason};
}

}  // namespace tavik
