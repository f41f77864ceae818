#pragma once
// The Check workspace's adapter: one `CheckModel` for the open map, attached
// to the studio while the view lives, and the verdict banner's and tab
// bar's state as properties. Made afresh each time the Check workspace is
// shown; the tab and the analysis survive in the shared memory.
#include <QString>
#include <QVariantList>
#include <memory>

#include "Tavik_Zaza/Check/CheckModel.h"
#include "Tavik_Zaza/UI/LiveProperties.h"

namespace tavik {

class CheckModeModel : public LiveProperties {
  Q_OBJECT
  Q_PROPERTY(QString tab READ tab WRITE setTab NOTIFY tabChanged)
  Q_PROPERTY(QVariantList tabs READ tabs NOTIFY tabsChanged)
  Q_PROPERTY(bool checking READ checking NOTIFY checkingChanged)
  Q_PROPERTY(QString mapName READ mapName NOTIFY mapNameChanged)
  Q_PROPERTY(bool hasVerdict READ hasVerdict NOTIFY hasVerdictChanged)
  Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
  Q_PROPERTY(QString headline READ headline NOTIFY headlineChanged)
  Q_PROPERTY(QString summary READ summary NOTIFY summaryChanged)
  Q_PROPERTY(QVariantList problems READ problems NOTIFY problemsChanged)
  Q_PROPERTY(QVariantList notes READ notes NOTIFY notesChanged)
  Q_PROPERTY(bool galleryReady READ galleryReady NOTIFY galleryReadyChanged)
  Q_PROPERTY(QString gallery READ gallery NOTIFY galleryChanged)
  Q_PROPERTY(QString selectedFile READ selectedFile NOTIFY selectedFileChanged)

 public:
  // The map is the studio's open project, which must exist.
  CheckModeModel(Studio& studio, CheckModel::Memory& memory, UserDefaults& defaults,
                 QObject* parent = nullptr);
  ~CheckModeModel() override;

  QString tab() const;
  void setTab(const QString& raw);
  QVariantList tabs() const;
  bool checking() const;
  QString mapName() const;
  bool hasVerdict() const { return verdict_.has_value(); }
  bool ready() const;
  QString headline() const;
  QString summary() const;
  QVariantList problems() const;
  QVariantList notes() const;
  bool galleryReady() const;
  QString gallery() const;
  QString selectedFile() const;

  // A verdict line pressed: the index in `problems` or `notes`.
  Q_INVOKABLE void showProblem(int index);
  Q_INVOKABLE void showNote(int index);

  CheckModel& model() { return *model_; }

 Q_SIGNALS:
  void tabChanged();
  void tabsChanged();
  void checkingChanged();
  void mapNameChanged();
  void hasVerdictChanged();
  void readyChanged();
  void headlineChanged();
  void summaryChanged();
  void problemsChanged();
  void notesChanged();
  void galleryReadyChanged();
  void galleryChanged();
  void selectedFileChanged();

 private:
  void update();

  std::unique_ptr<CheckModel> model_;
  // The verdict is worked out once per change, not once per property.
  std::optional<ReviewVerdict> verdict_;
  std::vector<Subscription> watches_;
};

// Makes a Check workspace adapter for the view that asks, owned by it.
class CheckModeFactory : public QObject {
  Q_OBJECT
 public:
  CheckModeFactory(Studio& studio, UserDefaults& defaults, QObject* parent = nullptr)
      : QObject(parent), studio_(studio), defaults_(defaults) {}
  Q_INVOKABLE QObject* make(QObject* owner);
  CheckModel::Memory& memory() { return memory_; }

 private:
  Studio& studio_;
  UserDefaults& defaults_;
  CheckModel::Memory memory_;
};

}  // namespace tavik
