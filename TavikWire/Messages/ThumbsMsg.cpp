#include "TavikWire/Messages/ThumbsMsg.h"

#include "TavikWire/Messages/JSONWire.h"

namespace tavik {

JSONValue ThumbsMsg::json() const {
  return JSONWire::Writer().text("to", to).u64("race", race).done();
}

ThumbsMsg ThumbsMsg::read(const JSONValue& json) {
  const JSONWire::Reader r(json);
  return {r.text("to"), r.u64("race")};
}

}  // namespace tavik
