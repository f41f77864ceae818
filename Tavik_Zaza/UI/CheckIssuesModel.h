#pragma once
// The Issues tab's adapter: the kind picker and search (the view's own state,
// gone with the view), the body's state, the groups with their rows' texts,
// and the rows' actions: go where an issue is fixed, put a model on the
// ground, copy an issue or its place, copy them all.
#include <QString>
#include <QVariantList>
#include <functional>

#include "Tavik_Zaza/Check/CheckIssues.h"
#include "Tavik_Zaza/Check/CheckModel.h"
#include "Tavik_Zaza/UI/LiveProperties.h"

namespace tavik {

class CheckIssuesModel : public LiveProperties {
  Q_OBJECT
  Q_PROPERTY(QString which READ which WRITE setWhich NOTIFY whichChanged)
  Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
  Q_PROPERTY(QVariantList kinds READ kinds NOTIFY kindsChanged)
  // "checking", "clean", "nothingFound" or "list".
  Q_PROPERTY(QString state READ state NOTIFY stateChanged)
  Q_PROPERTY(bool canCopyAll READ canCopyAll NOTIFY canCopyAllChanged)
  Q_PROPERTY(QVariantList groups READ groups NOTIFY groupsChanged)

 public:
  using Copy = std::function<void(const QString&)>;

  CheckIssuesModel(CheckModel& model, Copy copy, QObject* parent = nullptr);
  ~CheckIssuesModel() override;

  QString which() const;
  void setWhich(const QString& raw);
  QString search() const { return search_; }
  void setSearch(const QString& text);
  QVariantList kinds() const;
  QString state() const;
  bool canCopyAll() const;
  QVariantList groups() const { return groups_; }

  Q_INVOKABLE void copyAll();
  // A row by its group and its place in the group.
  Q_INVOKABLE void go(int group, int row);
  Q_INVOKABLE void copy(int group, int row);
  Q_INVOKABLE void copyWhere(int group, int row);
  // The context menu's feet item: a failure changes nothing and says nothing.
  Q_INVOKABLE void putFeetOnGround(int group, int row);
  // The feet button: the failure's text, empty when it worked.
  Q_INVOKABLE QString feetButton(int group, int row);

 Q_SIGNALS:
  void whichChanged();
  void searchChanged();
  void kindsChanged();
  void stateChanged();
  void canCopyAllChanged();
  void groupsChanged();

 private:
  void update();
  const MapIssue* issue(int group, int row) const;
  std::vector<MapIssue> reportIssues() const;
  QVariantMap rowOf(const MapIssue& issue, bool folder) const;

  CheckModel& model_;
  Copy copy_;
  CheckIssues::Which which_ = CheckIssues::Which::all;
  QString search_;
  std::vector<CheckIssues::Group> shown_;
  QVariantList groups_;
  std::vector<Subscription> watches_;
};

}  // namespace tavik
