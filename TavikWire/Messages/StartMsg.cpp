#include "TavikWire/Messages/StartMsg.h"

#include "TavikWire/Messages/JSONWire.h"

namespace tavik {

bool StartMsg::isPlausible() const {
  return within(at, 0, 1e11);
}

JSONValue StartMsg::json() const {
  return JSONWire::Writer().u64("race", race).real("at", at).done();
}

StartMsg StartMsg::read(const JSONValue& json) {
  const JSONWire::Reader r(json);
  return {r.u64("race"), r.real("at")};
}

}  // namespace tavik
