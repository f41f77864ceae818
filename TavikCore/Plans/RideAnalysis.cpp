#include "TavikCore/Plans/RideAnalysis.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "TavikCore/Plans/TrainingZones.h"
#include "TavikCore/Settings/Localizer.h"
#include "TavikFoundation/JSON/JSONFields.h"
#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {

namespace {

JSONValue numbers(const std::vector<double>& values) {
  JSONArray out;
  for (double v : values) out.push_back(JSONValue::number(v));
  return JSONValue::array(std::move(out));
}

std::vector<double> readNumbers(const JSONValue& json, const std::string& path) {
  std::vector<double> out;
  for (const auto& v : JSONValue::array(json, path)) out.push_back(JSONValue::number(v, path));
  return out;
}

std::optional<std::int64_t> decimalKey(const std::string& key) {
  if (key.empty() || key.size() > 18) return std::nullopt;
  std::size_t i = key[0] == '-' ? 1 : 0;
  if (i == key.size()) return std::nullopt;
  for (std::size_t k = i; k < key.size(); ++k)
    if (key[k] < '0' || key[k] > '9') return std::nullopt;
  return std::stoll(key);
}

}  // namespace

double RideStress::normalizedPowerOf(const std::vector<double>& x) {
  const std::size_t n = x.size();
  if (n == 0) return 0;
  if (n < 30) {
    double sum = 0;
    for (double v : x) sum += v;
    return sum / static_cast<double>(n);
  }
  double s = 0;
  for (std::size_t i = 0; i < 30; ++i) s += x[i];
  double a = std::pow(s / 30, 4);
  for (std::size_t i = 30; i < n; ++i) {
    s = (x[i] - x[i - 30]) + s;
    a += std::pow((s > 0 ? s : 0) / 30, 4);
  }
  return std::pow(a / static_cast<double>(n - 29), 0.25);
}

RideStress RideStress::power(const std::vector<double>& trace, double ftp) {
  RideStress out;
  const auto n = static_cast<double>(trace.size());
  out.seconds = n;
  out.normalizedPower = normalizedPowerOf(trace);
  if (ftp > 0) {
    out.intensity = out.normalizedPower / ftp;
    out.tss = ((out.normalizedPower * n) * out.intensity) / (ftp * 3600) * 100;
  }
  double sum = 0;
  for (double v : trace) sum += v;
  out.kilojoules = sum / 1000;
  out.source = StressSource::power;
  return out;
}

RideStress RideStress::heart(const HeartTrace::Samples& trace, double maxHR) {
  const double threshold = maxHR * thresholdHeart;
  if (trace.empty() || !(threshold > 70)) return none();
  double q = 0;
  std::size_t counted = 0;
  for (const auto& sample : trace) {
    if (!sample || *sample <= 0) continue;
    double r = std::min((static_cast<double>(*sample) - restingHeart) / (threshold - restingHeart), 1.3);
    if (r <= 0) r = 0;
    q += r * r;
    ++counted;
  }
  if (counted == 0) return none();
  RideStress out;
  out.seconds = static_cast<double>(trace.size());
  out.intensity = std::sqrt(q / static_cast<double>(trace.size()));
  out.tss = q / 3600 * 100;
  out.source = StressSource::heart;
  return out;
}

RideStress RideStress::of(const std::vector<double>& power, const HeartTrace::Samples& heart, double ftp,
                          double maxHR) {
  const auto carrying = std::count_if(power.begin(), power.end(), [](double v) { return v > 0; });
  if (!power.empty() && static_cast<std::size_t>(carrying) * 10 >= power.size())
    return RideStress::power(power, ftp);
  const auto beats = std::count_if(heart.begin(), heart.end(), [](const auto& s) { return s && *s > 0; });
  if (beats >= 60) return RideStress::heart(heart, maxHR);
  return none();
}

JSONValue RideStress::json() const {
  return JSONValue::object({{"seconds", JSONValue::number(seconds)},
                            {"normalizedPower", JSONValue::number(normalizedPower)},
                            {"intensity", JSONValue::number(intensity)},
                            {"tss", JSONValue::number(tss)},
                            {"kilojoules", JSONValue::number(kilojoules)},
                            {"source", enumJSON(source)}});
}

RideStress RideStress::read(const JSONValue& json, const std::string& path) {
  JSONFields f(json, path);
  RideStress out;
  out.seconds = f.number("seconds");
  out.normalizedPower = f.number("normalizedPower");
  out.intensity = f.number("intensity");
  out.tss = f.number("tss");
  out.kilojoules = f.number("kilojoules");
  out.source = fromRawValue<StressSource>(f.string("source")).value_or(StressSource::none);
  return out;
}

std::map<std::int64_t, double> PowerCurve::bests(const std::vector<double>& x,
                                                 const std::vector<std::int64_t>& lengths) {
  const std::size_t n = x.size();
  std::vector<double> prefix(n + 1, 0);
  for (std::size_t k = 1; k <= n; ++k) prefix[k] = prefix[k - 1] + x[k - 1];
  std::map<std::int64_t, double> out;
  for (std::int64_t d : lengths) {
    if (d <= 0 || static_cast<std::uint64_t>(d) > n || out.count(d)) continue;
    const auto len = static_cast<std::size_t>(d);
    double top = 0;
    for (std::size_t j = 0; j + len <= n; ++j) top = std::max(top, prefix[j + len] - prefix[j]);
    out[d] = top / static_cast<double>(d);
  }
  return out;
}

std::map<std::int64_t, PowerCurve::Point> PowerCurve::best(const std::vector<RideBests>& rides,
                                                           std::optional<Date> since,
                                                           std::optional<Date> until) {
  std::map<std::int64_t, Point> out;
  for (const RideBests& ride : rides) {
    if ((since && ride.date < *since) || (until && ride.date >= *until)) continue;
    for (const auto& [length, watts] : ride.bests) {
      if (!(watts > 0)) continue;
      const auto it = out.find(length);
      if (it == out.end() || it->second.watts < watts) out[length] = {length, watts, ride.date, ride.id};
    }
  }
  return out;
}

std::string PowerCurve::label(std::int64_t s) {
  if (s <= 59)
    return tr("%lld s", "Power curve: an effort's length in seconds, short (\"5 s\"). %lld is the seconds.",
              s);
  if (s < 3600 || s % 3600 != 0)
    return tr("%lld min",
              "Power curve: an effort's length in minutes, short (\"20 min\"). %lld is the minutes.", s / 60);
  return tr("%lld h", "Power curve: an effort's length in hours, short (\"1 h\"). %lld is the hours.",
            s / 3600);
}

bool RideAnalysis::hasPower() const {
  return stress.source == StressSource::power &&
         std::any_of(powerZones.begin(), powerZones.end(), [](double s) { return s > 0; });
}

bool RideAnalysis::hasHeart() const {
  return std::any_of(heartZones.begin(), heartZones.end(), [](double s) { return s > 0; });
}

RideAnalysis RideAnalysis::of(const std::vector<double>& power, const HeartTrace::Samples& heart, double ftp,
                              double maxHR) {
  RideAnalysis out;
  out.stress = RideStress::of(power, heart, ftp, maxHR);
  const auto zones = std::any_of(power.begin(), power.end(), [](double v) { return v > 0; })
                         ? PowerZones::seconds(power, ftp)
                         : std::array<double, 7>{};
  out.powerZones.assign(zones.begin(), zones.end());
  const auto hearts = HeartTrace::zoneSeconds(heart, maxHR);
  out.heartZones.assign(hearts.begin(), hearts.end());
  out.bests = PowerCurve::bests(power, {PowerCurve::durations.begin(), PowerCurve::durations.end()});
  out.ftp = ftp;
  out.maxHR = maxHR;
  return out;
}

JSONValue RideAnalysis::json() const {
  JSONObject bestMembers;
  for (const auto& [length, watts] : bests) bestMembers.set(std::to_string(length), JSONValue::number(watts));
  return JSONValue::object({{"stress", stress.json()},
                            {"powerZones", numbers(powerZones)},
                            {"heartZones", numbers(heartZones)},
                            {"bests", JSONValue::object(std::move(bestMembers))},
                            {"ftp", JSONValue::number(ftp)},
                            {"maxHR", JSONValue::number(maxHR)}});
}

RideAnalysis RideAnalysis::read(const JSONValue& json, const std::string& path) {
  JSONFields f(json, path);
  RideAnalysis out;
  out.stress = RideStress::read(f.need("stress"), f.at("stress"));
  out.powerZones = readNumbers(f.need("powerZones"), f.at("powerZones"));
  out.heartZones = readNumbers(f.need("heartZones"), f.at("heartZones"));
  const std::string at = f.at("bests");
  const JSONObject* bests = f.need("bests").asObject();
  if (!bests) throw MapDecodeError(at, "expected an object of effort lengths and watts");
  for (const auto& member : bests->members()) {
    const auto length = decimalKey(member.key);
    if (!length) throw MapDecodeError(at, "\"" + member.key + "\" is not a whole number of seconds");
    out.bests[*length] = JSONValue::number(member.value, at + "." + member.key);
  }
  out.ftp = f.number("ftp");
  out.maxHR = f.number("maxHR");
  return out;
}

std::optional<IntervalAccuracy> IntervalAccuracy::of(const std::vector<IntervalScore>& scores) {
  IntervalAccuracy out;
  double weights = 0, deviations = 0, onTargets = 0;
  for (const auto& score : scores) {
    Effort effort{score.rep, std::nullopt, score.onTarget, score.seconds.value_or(0)};
    if (score.free != true && score.target && *score.target > 0 && score.avgPower)
      effort.deviation = *score.avgPower / *score.target - 1;
    if (effort.deviation) {
      const double w = std::max(1.0, effort.seconds);
      weights += w;
      deviations += w * std::fabs(*effort.deviation);
      onTargets += w * effort.onTarget;
    }
    out.efforts.push_back(effort);
  }
  if (weights == 0) return std::nullopt;
  out.meanDeviation = deviations / weights;
  out.onTarget = onTargets / weights;
  return out;
}

IntervalAccuracy::Verdict IntervalAccuracy::verdict() const {
  if (meanDeviation <= 0.03) return Verdict::spotOn;
  if (meanDeviation <= 0.07) return Verdict::close;
  return Verdict::off;
}

std::optional<IntervalAccuracy::Effort> IntervalAccuracy::worst() const {
  std::optional<Effort> worst;
  for (const auto& e : efforts)
    if (e.deviation && (!worst || std::fabs(*e.deviation) > std::fabs(*worst->deviation))) worst = e;
  return worst;
}

std::string IntervalAccuracy::title(Verdict verdict) {
  switch (verdict) {
    case Verdict::spotOn:
      return tr("Spot on",
                "Ride results: the efforts were ridden within 3% of their targets on average. Under 14 "
                "characters.");
    case Verdict::close:
      return tr("Near target",
                "Ride results: how well the efforts held their targets; this one means within 7% of them on "
                "average "
                "(between Spot on and Off target). Not the Close button. Under 14 characters.");
    case Verdict::off:
      break;
  }
  return tr("Off target",
            "Ride results: the efforts were more than 7% off their targets on average. Under 14 characters.");
}

}  // namespace tavik
