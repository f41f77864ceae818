#include "TavikCore/Peer/NetHealthTexts.h"

#include <vector>

#include "TavikCore/Settings/Localizer.h"

namespace tavik {
namespace {

using State = NetHealth::State;

constexpr const char* headlineComment = "Riding with others: the network's state. Short.";

std::string joined(const std::vector<std::string>& pieces, const std::string& separator) {
  std::string out;
  for (const auto& piece : pieces) {
    if (piece.empty()) continue;
    if (!out.empty()) out += separator;
    out += piece;
  }
  return out;
}

std::string addressFacts(const NetHealth& h) {
  if (h.gateway) {
    return tr("IPv6 only (IPv4 through the carrier's gateway)",
              "Network facts: keep IPv4 and IPv6 as they are.");
  }
  std::vector<std::string> families;
  if (h.ipv4) families.emplace_back("IPv4");
  if (h.ipv6) families.emplace_back("IPv6");
  return joined(families, " + ");
}

std::string natFacts(const NetHealth& h) {
  constexpr const char* comment = "Network facts, in a line joined with ·. Lower case.";
  switch (h.nat) {
    case NATKind::open:
      return tr("reachable from the internet", comment);
    case NATKind::easy:
      return tr("ordinary router", comment);
    case NATKind::strict:
      return tr("strict network", comment);
    case NATKind::unknown:
      return {};
  }
  return {};
}

std::string anchorFacts(const NetHealth& h) {
  if (h.anchors == 1) return tr("1 relay on hand", "Network facts: one relay ready to pass traffic on.");
  if (h.anchors > 1) {
    return tr("%lld relays on hand", "Network facts: how many relays are ready to pass traffic on.",
              h.anchors);
  }
  return {};
}

}  // namespace

bool NetHealthTexts::isProblem(const NetHealth& health) {
  return health.state == State::offline || health.state == State::blocked;
}

std::string NetHealthTexts::headline(const NetHealth& h) {
  switch (h.state) {
    case State::stopped:
      return tr("Offline", headlineComment);
    case State::starting:
      return tr("Connecting…", headlineComment);
    case State::offline:
      return tr("No internet connection", headlineComment);
    case State::blocked:
      return tr("This network is blocking Tavik",
                "Riding with others: the Wi-Fi blocks Tavik's traffic. Short.");
    case State::searching:
      if (h.noRelayFree) {
        return tr("Every relay is full",
                  "Riding with others: every relay (a rider or server passing on traffic) is busy. Short.");
      }
      return tr("Looking for riders…", headlineComment);
    case State::connected:
      if (h.relayedLinks > 0 && h.anchors >= h.directLinks) {
        return tr(
            "Connected through relays",
            "Riding with others: connected, through relays (riders or servers passing on traffic). Short.");
      }
      return tr("Connected", headlineComment);
  }
  return {};
}

std::string NetHealthTexts::advice(const NetHealth& h) {
  switch (h.state) {
    case State::stopped:
      return tr("Riding with others is off.", nullptr);
    case State::starting:
      return tr("Finding the network.", nullptr);
    case State::offline:
      return tr("Connect to Wi-Fi or mobile data to ride with others.", nullptr);
    case State::blocked:
      return tr(
          "Nothing is getting through. Office, school, hotel and guest Wi-Fi often block this kind of "
          "traffic: try "
          "another network or mobile data.",
          nullptr);
    case State::searching:
      if (h.noRelayFree) {
        return tr(
            "Your network needs a relay to reach other riders, and the relays it found are carrying as many "
            "as "
            "they can. You'll get a place as soon as one frees. Home Wi-Fi usually doesn't need a relay at "
            "all.",
            "Riding with others: a relay is a rider or server that passes traffic on for riders who can't "
            "connect "
            "directly.");
      }
      if (h.nat == NATKind::strict) {
        return tr(
            "This network gives you a different address for everyone you talk to, so you can only link "
            "through a "
            "rider or node the internet can reach, and none has turned up yet. Home Wi-Fi usually works "
            "better.",
            "Riding with others: a node is a server running Tavik's network.");
      }
      if (h.dht)
        return tr("The network answers, but nobody is linked yet. That's normal for the first half minute.",
                  nullptr);
      return tr("Still asking around. If this lasts more than a minute, try another network.", nullptr);
    case State::connected:
      if (h.noRelayFree) {
        return tr(
            "You're linked to the riders you can reach directly. The rest need a relay, and the relays "
            "nearby are "
            "full for now.",
            nullptr);
      }
      if (h.nat == NATKind::open)
        return tr("Riders can reach you directly, and you can relay for riders who can't.", nullptr);
      if (h.nat == NATKind::strict) {
        return tr(
            "This network gives you a different address for every rider, so you reach most of them through "
            "relays. It works, with a little more delay. Home Wi-Fi is usually better.",
            nullptr);
      }
      if (h.relayedLinks <= 0) return tr("Linked directly to the riders near you.", nullptr);
      return tr("Some riders reach you through relays.", nullptr);
  }
  return {};
}

std::string NetHealthTexts::facts(const NetHealth& h) {
  std::vector<std::string> pieces{
      addressFacts(h),
      natFacts(h),
      tr("%lld direct, %lld relayed",
         "Network facts: how many riders are linked directly, and through relays.", h.directLinks,
         h.relayedLinks),
      anchorFacts(h),
  };
  if (h.relaying) {
    pieces.push_back(
        tr("relaying for others",
           "Network facts: you pass traffic on for riders who can't connect directly. Lower case."));
  }
  return joined(pieces, " \u00B7 ");
}

}  // namespace tavik
