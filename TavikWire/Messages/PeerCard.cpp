#include "TavikWire/Messages/PeerCard.h"

#include <algorithm>

#include "TavikFoundation/JSON/MapDecodeError.h"
#include "TavikWire/Messages/JSONWire.h"
#include "TavikWire/Messages/TavikNetwork.h"

namespace tavik {

PeerCard PeerCard::observer(std::string name, std::string network, std::uint64_t pow) {
  PeerCard card;
  card.name = std::move(name);
  card.role = Role::observer;
  card.app = std::string(TavikNetwork::appVersion);
  card.network = std::move(network);
  card.pow = pow;
  return card;
}

std::string_view PeerCard::roleName(Role role) {
  switch (role) {
    case Role::rider:
      return "rider";
    case Role::observer:
      return "observer";
    case Role::node:
      return "node";
  }
  return "rider";
}

std::optional<PeerCard::Role> PeerCard::roleNamed(std::string_view text) {
  for (Role r : {Role::rider, Role::observer, Role::node})
    if (roleName(r) == text) return r;
  return std::nullopt;
}

bool PeerCard::isPlausible() const {
  auto worldsFit = [&] {
    if (!worlds) return true;
    return worlds->size() <= maxWorldClaims &&
           std::all_of(worlds->begin(), worlds->end(), [](const std::string& w) { return fitsBytes(w, 16); });
  };
  return fitsBytes(name, 64) && fitsBytes(flag, 16) && fitsBytes(pattern, 64) && fitsBytes(category, 8) &&
         fitsBytes(app, 64) && fitsBytes(network, 64) && massKg >= 0 && massKg <= 500 &&
         within(nameSince, -1, 1e11) && (!botWkg || within(*botWkg, 0, 30)) &&
         (!categoryPoints || (*categoryPoints >= 0 && *categoryPoints <= 1'000'000)) &&
         fitsBytes(botOperator, 64) && fitsBytes(botStyle, 32) && fitsBytes(ageBand, 16) &&
         fitsBytes(gender, 16) && fitsBytes(botCast, 32) && fitsBytes(botFill, 32) &&
         (!botSlot || (*botSlot >= 0 && *botSlot <= 1000)) && fitsBytes(node, 16) && worldsFit();
}

std::optional<std::string> PeerCard::nodeKind() const {
  if (role != Role::node) return std::nullopt;
  if (node) return node;
  if (name.starts_with("Tavik relay")) return "relay";
  if (name.starts_with("Tavik Server")) return "server";
  return std::nullopt;
}

JSONValue PeerCard::json() const {
  JSONWire::Writer w;
  w.text("name", name).text("flag", flag).text("role", std::string(roleName(role)));
  w.u64("jersey", jersey).u64("accent", accent).u64("helmet", helmet);
  w.text("pattern", pattern).text("category", category).whole("massKg", massKg);
  w.text("app", app).text("network", network).u64("pow", pow).real("nameSince", nameSince);
  w.u32("shorts", shorts).u32("socks", socks).u32("shoes", shoes).u32("bike", bike).u32("skin", skin);
  w.flag("bot", bot).text("botOperator", botOperator).text("botStyle", botStyle).real("botWkg", botWkg);
  w.whole("categoryPoints", categoryPoints).text("ageBand", ageBand).text("gender", gender);
  w.text("botCast", botCast).text("botFill", botFill).whole("botSlot", botSlot).flag("hosts", hosts);
  w.texts("worlds", worlds).text("node", node);
  return w.done();
}

PeerCard PeerCard::read(const JSONValue& json) {
  const JSONWire::Reader r(json);
  PeerCard c;
  c.name = r.text("name");
  c.flag = r.text("flag");
  const auto role = roleNamed(r.text("role"));
  if (!role) throw MapDecodeError("role", "not a role");
  c.role = *role;
  c.jersey = r.u32("jersey");
  c.accent = r.u32("accent");
  c.helmet = r.u32("helmet");
  c.pattern = r.text("pattern");
  c.category = r.text("category");
  c.massKg = r.whole("massKg");
  c.app = r.text("app");
  c.network = r.text("network");
  c.pow = r.u64("pow");
  c.nameSince = r.real("nameSince");
  c.shorts = r.optionalU32("shorts");
  c.socks = r.optionalU32("socks");
  c.shoes = r.optionalU32("shoes");
  c.bike = r.optionalU32("bike");
  c.skin = r.optionalU32("skin");
  c.bot = r.optionalFlag("bot");
  c.botOperator = r.optionalText("botOperator");
  c.botStyle = r.optionalText("botStyle");
  c.botWkg = r.optionalReal("botWkg");
  c.categoryPoints = r.optionalWhole("categoryPoints");
  c.ageBand = r.optionalText("ageBand");
  c.gender = r.optionalText("gender");
  c.botCast = r.optionalText("botCast");
  c.botFill = r.optionalText("botFill");
  c.botSlot = r.optionalWhole("botSlot");
  c.hosts = r.optionalFlag("hosts");
  c.worlds = r.optionalTexts("worlds");
  c.node = r.optionalText("node");
  return c;
}

}  // namespace tavik
