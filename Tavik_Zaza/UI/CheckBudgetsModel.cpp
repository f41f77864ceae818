#include "Tavik_Zaza/UI/CheckBudgetsModel.h"

#include <QVariantMap>
#include <algorithm>

#include "Tavik_Zaza/Check/BudgetBar.h"

namespace tavik {

namespace {

QString qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

}  // namespace

CheckBudgetsModel::CheckBudgetsModel(CheckModel& model, QObject* parent)
    : LiveProperties(parent), model_(model) {
  auto changed = [this](const auto&) { refresh(); };
  watches_.push_back(model_.analysis.observe(changed));
  watches_.push_back(model_.project->source.observe(changed));
  refresh();
}

std::vector<BudgetRow> CheckBudgetsModel::kept() const {
  const auto& analysis = *model_.analysis;
  if (!analysis) return {};
  return BudgetBar::kept(analysis->budgets,
                         model_.project->source->kind == MapProject::Source::Kind::builtIn);
}

QString CheckBudgetsModel::headline() const {
  return qs(BudgetBar::headline(kept()));
}

QVariantList CheckBudgetsModel::rows() const {
  QVariantList out;
  for (const auto& row : kept())
    out.append(QVariantMap{{"title", qs(row.title)},
                           {"detail", qs(row.detail)},
                           {"amount", qs(row.amount)},
                           {"share", std::min(BudgetBar::share(row), 1.0)},
                           {"fill", qs(BudgetBar::rawValue(BudgetBar::fill(row)))},
                           {"amountColour", qs(BudgetBar::rawValue(BudgetBar::amount(row)))},
                           {"tooltip", qs(BudgetBar::tooltip(row))}});
  return out;
}

}  // namespace tavik
