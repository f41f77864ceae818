#pragma once
// The workspace frame's adapter: the open map's toolbar controls (mode
// picker, save state, Edit a Copy, check status, map ID) as properties, and
// their actions.
#include <QString>
#include <QVariantList>
#include <functional>

#include "Tavik_Zaza/Studio/Studio.h"
#include "Tavik_Zaza/UI/LiveProperties.h"

namespace tavik {

class WorkspaceModel : public LiveProperties {
  Q_OBJECT
  Q_PROPERTY(QVariantList modes READ modes CONSTANT)
  Q_PROPERTY(bool readOnly READ readOnly NOTIFY readOnlyChanged)
  Q_PROPERTY(QString saveWord READ saveWord NOTIFY saveWordChanged)
  Q_PROPERTY(QString saveIcon READ saveIcon NOTIFY saveIconChanged)
  Q_PROPERTY(QString saveHelp READ saveHelp NOTIFY saveHelpChanged)
  Q_PROPERTY(bool hasReport READ hasReport NOTIFY hasReportChanged)
  Q_PROPERTY(int errorCount READ errorCount NOTIFY errorCountChanged)
  Q_PROPERTY(int warningCount READ warningCount NOTIFY warningCountChanged)
  Q_PROPERTY(bool checking READ checking NOTIFY checkingChanged)
  Q_PROPERTY(QString checkLabel READ checkLabel NOTIFY checkLabelChanged)
  Q_PROPERTY(QString checkHelp READ checkHelp NOTIFY checkHelpChanged)
  Q_PROPERTY(QString mapIDLabel READ mapIDLabel NOTIFY mapIDLabelChanged)
  Q_PROPERTY(QString mapIDHelp READ mapIDHelp NOTIFY mapIDHelpChanged)
  Q_PROPERTY(bool hasMapID READ hasMapID NOTIFY hasMapIDChanged)

 public:
  // `copy` puts text on the clipboard.
  WorkspaceModel(Studio& studio, std::function<void(const QString&)> copy, QObject* parent = nullptr);

  static QVariantList modes();
  bool readOnly() const;
  QString saveWord() const;
  QString saveIcon() const;
  QString saveHelp() const;
  bool hasReport() const;
  int errorCount() const;
  int warningCount() const;
  bool checking() const;
  QString checkLabel() const;
  QString checkHelp() const;
  QString mapIDLabel() const;
  QString mapIDHelp() const;
  bool hasMapID() const;

  Q_INVOKABLE void editCopy();
  Q_INVOKABLE void showCheck();
  Q_INVOKABLE void copyMapID();

 Q_SIGNALS:
  void readOnlyChanged();
  void saveWordChanged();
  void saveIconChanged();
  void saveHelpChanged();
  void hasReportChanged();
  void errorCountChanged();
  void warningCountChanged();
  void checkingChanged();
  void checkLabelChanged();
  void checkHelpChanged();
  void mapIDLabelChanged();
  void mapIDHelpChanged();
  void hasMapIDChanged();

 private:
  void watchProject();
  std::optional<std::string> mapID() const;

  Studio& studio_;
  std::function<void(const QString&)> copy_;
  std::vector<Subscription> watches_;
  std::vector<Subscription> projectWatches_;
};

}  // namespace tavik
