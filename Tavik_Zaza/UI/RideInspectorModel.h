#pragma once
// The ride inspector's adapter: the test ride's and its engine's state as
// properties, read afresh on `update` (the host calls it as the engine
// ticks and the frame meter reads), and the panel's actions forwarded.
#include <QString>
#include <QVariantList>

#include "Tavik_Zaza/Studio/RideInspector.h"
#include "Tavik_Zaza/UI/LiveProperties.h"

namespace tavik {

class RideInspectorModel : public LiveProperties {
  Q_OBJECT
  Q_PROPERTY(QString ridingName READ ridingName NOTIFY ridingNameChanged)
  Q_PROPERTY(QString routeName READ routeName NOTIFY routeNameChanged)
  Q_PROPERTY(bool hasMeter READ hasMeter NOTIFY hasMeterChanged)
  Q_PROPERTY(int fps READ fps NOTIFY fpsChanged)
  Q_PROPERTY(QString fpsTone READ fpsTone NOTIFY fpsToneChanged)
  Q_PROPERTY(QString meanText READ meanText NOTIFY meanTextChanged)
  Q_PROPERTY(QString worstText READ worstText NOTIFY worstTextChanged)
  Q_PROPERTY(QString worstTone READ worstTone NOTIFY worstToneChanged)
  Q_PROPERTY(QString soFar READ soFar NOTIFY soFarChanged)
  Q_PROPERTY(bool showsStatistics READ showsStatistics WRITE setShowsStatistics NOTIFY showsStatisticsChanged)
  Q_PROPERTY(QVariantList speeds READ speeds CONSTANT)
  Q_PROPERTY(int speed READ speed WRITE setSpeed NOTIFY speedChanged)
  Q_PROPERTY(bool trainer READ trainer NOTIFY trainerChanged)
  Q_PROPERTY(QString style READ style WRITE setStyle NOTIFY styleChanged)
  Q_PROPERTY(QString wattsText READ wattsText NOTIFY wattsTextChanged)
  Q_PROPERTY(QString thresholdText READ thresholdText NOTIFY thresholdTextChanged)
  Q_PROPERTY(QString trainerName READ trainerName NOTIFY trainerNameChanged)
  Q_PROPERTY(QVariantList numbers READ numbers NOTIFY numbersChanged)

 public:
  explicit RideInspectorModel(RideInspector::Ride& ride, QObject* parent = nullptr);

  QString ridingName() const;
  QString routeName() const;
  bool hasMeter() const { return ride_.meter().has_value(); }
  int fps() const;
  QString fpsTone() const;
  QString meanText() const;
  QString worstText() const;
  QString worstTone() const;
  QString soFar() const;
  bool showsStatistics() const { return ride_.showsStatistics(); }
  void setShowsStatistics(bool shows);
  static QVariantList speeds();
  int speed() const { return ride_.options().speed; }
  void setSpeed(int speed);
  bool trainer() const;
  QString style() const;
  void setStyle(const QString& raw);
  QString wattsText() const;
  QString thresholdText() const;
  QString trainerName() const;
  // The "Riding" rows in order, each {label, value}.
  QVariantList numbers() const;

  Q_INVOKABLE void update() { refresh(); }
  Q_INVOKABLE void skip(double metres);
  Q_INVOKABLE void lessWatts();
  Q_INVOKABLE void moreWatts();
  Q_INVOKABLE void harder();
  Q_INVOKABLE void easier();
  Q_INVOKABLE void end();

 Q_SIGNALS:
  void ridingNameChanged();
  void routeNameChanged();
  void hasMeterChanged();
  void fpsChanged();
  void fpsToneChanged();
  void meanTextChanged();
  void worstTextChanged();
  void worstToneChanged();
  void soFarChanged();
  void showsStatisticsChanged();
  void speedChanged();
  void trainerChanged();
  void styleChanged();
  void wattsTextChanged();
  void thresholdTextChanged();
  void trainerNameChanged();
  void numbersChanged();

 private:
  RideInspector::Ride& ride_;
};

}  // namespace tavik
