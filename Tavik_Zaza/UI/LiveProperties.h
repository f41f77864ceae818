#pragma once
// The base of the studio's adapters: their properties are read live from the
// Qt-free objects, and `refresh` tells QML only of the properties whose value
// really changed, so an equal value never notifies.
#include <QHash>
#include <QObject>
#include <QVariant>

namespace tavik {

class LiveProperties : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 protected:
  // Reads every property of the subclass and emits the notify signal of
  // those that differ from the last reading.
  void refresh();

 private:
  QHash<int, QVariant> last_;
};

}  // namespace tavik
