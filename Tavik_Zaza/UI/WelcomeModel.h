#pragma once
// The welcome page's adapter: the start cards and the map sections from the
// library's lists, and the clicks on them.
#include <QVariantList>

#include "Tavik_Zaza/Studio/WelcomePage.h"
#include "Tavik_Zaza/UI/LiveProperties.h"

namespace tavik {

class WelcomeModel : public LiveProperties {
  Q_OBJECT
  Q_PROPERTY(QVariantList startCards READ startCards CONSTANT)
  Q_PROPERTY(QVariantList sections READ sections NOTIFY sectionsChanged)

 public:
  explicit WelcomeModel(Studio& studio, QObject* parent = nullptr);

  static QVariantList startCards();
  QVariantList sections() const;

  Q_INVOKABLE void start(const QString& raw);
  // Opens the entry in the current workspace mode.
  Q_INVOKABLE void open(const QString& id);

 Q_SIGNALS:
  void sectionsChanged();

 private:
  Studio& studio_;
  std::vector<Subscription> watches_;
};

}  // namespace tavik
