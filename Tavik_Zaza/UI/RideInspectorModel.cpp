#include "Tavik_Zaza/UI/RideInspectorModel.h"

#include <QVariantMap>

namespace tavik {

namespace {

QString qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

QString toneName(RideInspector::Tone tone) {
  switch (tone) {
    case RideInspector::Tone::red:
      return "red";
    case RideInspector::Tone::orange:
      return "orange";
    case RideInspector::Tone::green:
      return "green";
    case RideInspector::Tone::secondary:
      return "secondary";
  }
  return {};
}

}  // namespace

RideInspectorModel::RideInspectorModel(RideInspector::Ride& ride, QObject* parent)
    : LiveProperties(parent), ride_(ride) {
  refresh();
}

QString RideInspectorModel::ridingName() const {
  return qs(ride_.ridingName());
}
QString RideInspectorModel::routeName() const {
  return qs(ride_.routeName());
}

int RideInspectorModel::fps() const {
  auto reading = ride_.meter();
  return reading ? reading->fps : 0;
}

QString RideInspectorModel::fpsTone() const {
  return toneName(RideInspector::fpsTone(fps()));
}

QString RideInspectorModel::meanText() const {
  auto reading = ride_.meter();
  return reading ? qs(RideInspector::meanText(reading->meanMs)) : QString();
}

QString RideInspectorModel::worstText() const {
  auto reading = ride_.meter();
  return reading ? qs(RideInspector::worstText(reading->worstMs)) : QString();
}

QString RideInspectorModel::worstTone() const {
  auto reading = ride_.meter();
  return toneName(RideInspector::worstTone(reading ? reading->worstMs : 0));
}

QString RideInspectorModel::soFar() const {
  return qs(RideInspector::soFar(ride_.frames()).value_or(""));
}

void RideInspectorModel::setShowsStatistics(bool shows) {
  ride_.setShowsStatistics(shows);
  refresh();
}

QVariantList RideInspectorModel::speeds() {
  QVariantList out;
  for (int speed : RideInspector::speeds)
    out.append(QVariantMap{{"value", speed}, {"label", qs(RideInspector::speedLabel(speed))}});
  return out;
}

void RideInspectorModel::setSpeed(int speed) {
  auto options = ride_.options();
  options.speed = speed;
  ride_.setOptions(options);
  refresh();
}

bool RideInspectorModel::trainer() const {
  return ride_.options().power == RideInspector::Options::Power::trainer;
}

QString RideInspectorModel::style() const {
  return ride_.options().style == RideInspector::Options::Style::steady ? "steady" : "autopilot";
}

void RideInspectorModel::setStyle(const QString& raw) {
  if (trainer()) return;  // the rider's style is fixed while a trainer drives the ride
  auto options = ride_.options();
  options.style =
      raw == "steady" ? RideInspector::Options::Style::steady : RideInspector::Options::Style::autopilot;
  ride_.setOptions(options);
  refresh();
}

QString RideInspectorModel::wattsText() const {
  return QString::number(ride_.options().watts) + " W";
}

QString RideInspectorModel::thresholdText() const {
  return QString::number(ride_.options().threshold) + " W threshold";
}

QString RideInspectorModel::trainerName() const {
  return qs(ride_.trainerName());
}

QVariantList RideInspectorModel::numbers() const {
  QVariantList out;
  auto riding = ride_.riding();
  if (!riding) return out;
  auto row = [&](const char* label, const std::string& value) {
    out.append(QVariantMap{{"label", label}, {"value", qs(value)}});
  };
  row("Power", RideInspector::powerText(riding->power3s));
  row("Speed", RideInspector::speedText(riding->speed));
  row("Distance", RideInspector::distanceText(riding->ridden));
  if (riding->lap) row("Lap", RideInspector::lapText(*riding->lap, riding->lapCount));
  row("Time", RideInspector::clock(riding->elapsed));
  if (riding->race) row("Place", RideInspector::placeText(riding->position, riding->fieldSize));
  row("Gradient", RideInspector::gradeText(riding->grade));
  return out;
}

void RideInspectorModel::skip(double metres) {
  ride_.skipAhead(metres);
  refresh();
}

void RideInspectorModel::lessWatts() {
  RideInspector::step(ride_, -10);
  refresh();
}

void RideInspectorModel::moreWatts() {
  RideInspector::step(ride_, 10);
  refresh();
}

void RideInspectorModel::harder() {
  ride_.harder();
}
void RideInspectorModel::easier() {
  ride_.easier();
}

void RideInspectorModel::end() {
  RideInspector::end(ride_);
  refresh();
}

}  // namespace tavik
