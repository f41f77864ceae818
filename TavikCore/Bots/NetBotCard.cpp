// The card a network bot publishes, and the record and age of a fill bot.
#include <cmath>

#include "TavikCore/Bots/NetBot.h"
#include "TavikCore/Racing/JerseyPattern.h"
#include "TavikCore/Racing/Kit.h"
#include "TavikCore/Racing/StableHash.h"
#include "TavikFoundation/Bytes/Base64.h"

namespace tavik {
namespace {

constexpr double bikeKg = 9;

std::uint32_t jerseyOf(const std::optional<CastMember>& cast, const std::optional<BotProfile>& profile,
                       std::int64_t h) {
  if (cast) return cast->jersey;
  if (profile) return profile->colorHex;
  const auto& colors = Kit::colors();
  return colors[static_cast<std::size_t>(h) % colors.size()];
}

std::string patternOf(const std::optional<CastMember>& cast, const std::optional<BotProfile>& profile,
                      std::int64_t h) {
  if (cast) return cast->pattern;
  if (profile) return profile->pattern.rawValue();
  const auto& patterns = JerseyPattern::classic();
  return patterns[static_cast<std::size_t>(h) % patterns.size()].rawValue();
}

}  // namespace

double NetBot::bodyMass(BotStyle style, const Identity& identity, bool woman) {
  const std::int64_t h = hashValueStable(hex(identity.publicKey()));
  const BotStyles::Mass range = BotStyles::bodyMass(style);
  const double mass =
      std::round(range.lower + (range.upper - range.lower) * static_cast<double>(h % 1000) / 1000);
  return woman ? mass - 8 : mass;
}

PeerCard NetBot::card(const BotRecord& record, const Identity& identity, double wkg,
                      const std::string& operatorID, const std::string& network,
                      std::optional<std::int64_t> age, const std::optional<Fill>& fill) {
  const std::int64_t h = hashValueStable(record.name);
  const std::optional<BotProfile> profile = record.profile ? BotProfile::find(*record.profile) : std::nullopt;
  const std::optional<CastMember> cast = record.castMember();
  const double mass = bodyMass(record.style, identity, record.resolvedGender() == RiderGender::woman);
  const RiderCategory category = fill ? fill->slot.category : RiderCategories::of(wkg * mass, mass);

  PeerCard card;
  card.name = record.name;
  card.flag = record.flag;
  card.role = PeerCard::Role::rider;
  card.jersey = jerseyOf(cast, profile, h);
  card.accent = profile && profile->team == "Turbo" ? 0x1A1A22 : 0xFFFFFF;
  card.helmet = 0xD8DEE8;
  card.pattern = patternOf(cast, profile, h);
  card.category = std::string(1, RiderCategories::letter(category));
  card.massKg = 2 * static_cast<std::int64_t>(std::round((mass + bikeKg) / 2));
  card.app = std::string(app);
  card.network = network;
  card.pow = identity.nonce();
  card.nameSince = 0;
  card.shorts = 0x16161C;
  card.socks = 0xF4F4F6;
  card.shoes = 0xF2F2F2;
  card.bike = card.jersey;
  card.skin = 0xB9C2D3;
  card.bot = true;
  card.botOperator = operatorID;
  card.botStyle = std::string(BotStyles::id(record.style));
  card.botWkg = wkg;
  if (age) card.ageBand = std::string(rawValue(ageBandOf(*age)));
  if (cast) card.botCast = cast->id;
  if (fill) {
    card.botFill = FieldFill::tag(fill->event.race64());
    card.botSlot = fill->slot.index;
  }
  return card;
}

BotRecord NetBot::fillRecord(const FieldFill::Slot& slot, const Identity& identity) {
  const CastMember& member = slot.member;
  BotRecord record;
  record.key = base64(identity.exported());
  record.name = member.first + " Bot";
  record.flag = member.flag;
  record.style = member.style;
  record.seed = 0.5;
  record.profile = member.profile;
  record.gender = member.gender;
  record.cast = member.id;
  return record;
}

std::int64_t NetBot::fillAge(const CastMember& member) {
  return hashValueStable(member.id + "|age") % 44 + 22;
}

}  // namespace tavik
