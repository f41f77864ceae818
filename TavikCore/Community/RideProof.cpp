#include "TavikCore/Community/RideProof.h"

#include <algorithm>
#include <cmath>

#include "TavikCore/Community/MapText.h"
#include "TavikFoundation/Crypto/Crypto.h"
#include "TavikFoundation/JSON/MapDecodeError.h"
#include "TavikFoundation/Text/AsciiText.h"
#include "TavikWire/Messages/JSONWire.h"

namespace tavik {
namespace {

double tenths(double x) {
  return std::round(x * 10) / 10;
}

bool finiteWithin(double x, double most) {
  return std::isfinite(x) && x >= 0 && x <= most;
}

}  // namespace

bool isLowerHex64(const std::string& text) {
  return isLowerHex(text, 64);
}

std::string RideProof::hash(ByteView bytes) {
  const auto digest = crypto::sha256(bytes);
  return tavik::hex(ByteView(digest.data(), digest.size()));
}

RideProof RideProof::of(double distance, double duration, double lapLength, ByteView samples, double at) {
  const double clean = std::isfinite(distance) && distance > 0 ? distance : 0;
  std::int64_t laps = 0;
  if (std::isfinite(lapLength) && lapLength > 0) {
    const double q = std::floor((1 + clean) / lapLength);
    laps = q >= 100'000 ? 100'000 : static_cast<std::int64_t>(q);
  }
  const double time = std::isfinite(duration) ? tenths(std::max(duration, 0.0)) : 0;
  return {tenths(clean), time, laps, hash(samples), std::round(at)};
}

bool RideProof::isPlausible() const {
  return finiteWithin(distance, 1e7) && finiteWithin(duration, 1e7) && laps >= 0 && laps <= 100'000 &&
         finiteWithin(at, 1e11) && isLowerHex64(samples);
}

bool RideProof::qualifies() const {
  return isPlausible() && duration >= 60 && distance >= minDistance && distance / duration <= maxSpeed &&
         laps >= minLaps;
}

JSONValue RideProof::json() const {
  return JSONWire::Writer()
      .real("distance", distance)
      .real("duration", duration)
      .whole("laps", laps)
      .text("samples", samples)
      .real("at", at)
      .done();
}

RideProof RideProof::read(const JSONValue& json) {
  const JSONWire::Reader r(json);
  return {r.real("distance"), r.real("duration"), r.whole("laps"), r.text("samples"), r.real("at")};
}

bool RatingMsg::isPlausible() const {
  return isLowerHex64(map) && MapText::isIdentifier(route) && stars >= 1 && stars <= 5 && rides >= 1 &&
         rides <= 100'000 && proof.isPlausible();
}

JSONValue RatingMsg::json() const {
  JSONObject o = *JSONWire::Writer()
                      .text("map", map)
                      .text("route", route)
                      .whole("stars", stars)
                      .whole("rides", rides)
                      .u64("pow", pow)
                      .done()
                      .asObject();
  o.set("proof", proof.json());
  return JSONValue::object(std::move(o));
}

RatingMsg RatingMsg::read(const JSONValue& json) {
  const JSONWire::Reader r(json);
  const JSONValue* proof = json.asObject()->find("proof");
  if (!proof) throw MapDecodeError("proof", "is missing");
  return {r.text("map"),    r.text("route"), r.whole("stars"),
          r.whole("rides"), r.u64("pow"),    RideProof::read(*proof)};
}

}  // namespace tavik
