#pragma once
// The Budgets tab's adapter: whether the map is still being measured, the
// headline naming the hard limits crossed, and the listed rows with their
// bar's share, colours and tooltip.
#include <QString>
#include <QVariantList>

#include "Tavik_Zaza/Check/CheckModel.h"
#include "Tavik_Zaza/UI/LiveProperties.h"

namespace tavik {

class CheckBudgetsModel : public LiveProperties {
  Q_OBJECT
  Q_PROPERTY(bool measuring READ measuring NOTIFY measuringChanged)
  Q_PROPERTY(QString headline READ headline NOTIFY headlineChanged)
  Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)

 public:
  explicit CheckBudgetsModel(CheckModel& model, QObject* parent = nullptr);

  bool measuring() const { return !*model_.analysis; }
  QString headline() const;
  QVariantList rows() const;

 Q_SIGNALS:
  void measuringChanged();
  void headlineChanged();
  void rowsChanged();

 private:
  std::vector<BudgetRow> kept() const;

  CheckModel& model_;
  std::vector<Subscription> watches_;
};

}  // namespace tavik
