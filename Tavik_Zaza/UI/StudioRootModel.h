#pragma once
// The studio window's adapter: the shared studio's state as properties for
// the root view, the notice bar and the alerts, and the commands they send
// back. Properties notify only when their value changes.
#include <QString>
#include <QUrl>
#include <memory>

#include "Tavik_Zaza/Studio/NoticeTimer.h"
#include "Tavik_Zaza/Studio/Studio.h"
#include "Tavik_Zaza/UI/LiveProperties.h"

namespace tavik {

class StudioRootModel : public LiveProperties {
  Q_OBJECT
  Q_PROPERTY(QString windowTitle READ windowTitle NOTIFY windowTitleChanged)
  Q_PROPERTY(bool hasProject READ hasProject NOTIFY hasProjectChanged)
  Q_PROPERTY(QString projectKey READ projectKey NOTIFY projectKeyChanged)
  Q_PROPERTY(QString openingName READ openingName NOTIFY openingNameChanged)
  Q_PROPERTY(QString packingName READ packingName NOTIFY packingNameChanged)
  Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY modeChanged)
  Q_PROPERTY(QString openError READ openError NOTIFY openErrorChanged)
  Q_PROPERTY(QString noticeText READ noticeText NOTIFY noticeTextChanged)
  Q_PROPERTY(QString noticeKey READ noticeKey NOTIFY noticeKeyChanged)
  Q_PROPERTY(bool noticeUndo READ noticeUndo NOTIFY noticeUndoChanged)
  Q_PROPERTY(bool renaming READ renaming NOTIFY renamingChanged)
  Q_PROPERTY(QString renamingName READ renamingName NOTIFY renamingNameChanged)
  Q_PROPERTY(bool confirmingRevert READ confirmingRevert NOTIFY confirmingRevertChanged)
  Q_PROPERTY(QString revertMessage READ revertMessage NOTIFY revertMessageChanged)
  Q_PROPERTY(bool showingOpenPanel READ showingOpenPanel NOTIFY showingOpenPanelChanged)
  Q_PROPERTY(bool showingNewMap READ showingNewMap NOTIFY showingNewMapChanged)
  Q_PROPERTY(bool showingNewFromGPX READ showingNewFromGPX NOTIFY showingNewFromGPXChanged)
  Q_PROPERTY(QString pendingGPXName READ pendingGPXName NOTIFY pendingGPXNameChanged)
  Q_PROPERTY(bool exporting READ exporting NOTIFY exportingChanged)
  Q_PROPERTY(QString exportFileName READ exportFileName NOTIFY exportFileNameChanged)
  Q_PROPERTY(bool showingSettings READ showingSettings NOTIFY showingSettingsChanged)

 public:
  StudioRootModel(Studio& studio, MainQueue& queue, QObject* parent = nullptr);

  QString windowTitle() const;
  bool hasProject() const { return *studio_.project != nullptr; }
  QString projectKey() const;
  QString openingName() const;
  QString packingName() const;
  QString mode() const;
  void setMode(const QString& raw);
  QString openError() const;
  QString noticeText() const;
  QString noticeKey() const;
  bool noticeUndo() const;
  bool renaming() const { return studio_.renaming->has_value(); }
  QString renamingName() const;
  bool confirmingRevert() const { return *studio_.confirmingRevert; }
  QString revertMessage() const;
  bool showingOpenPanel() const { return *studio_.showingOpenPanel; }
  bool showingNewMap() const { return *studio_.showingNewMap; }
  bool showingNewFromGPX() const { return *studio_.showingNewFromGPX; }
  QString pendingGPXName() const;
  bool exporting() const { return studio_.exporting->has_value(); }
  QString exportFileName() const;
  bool showingSettings() const { return *studio_.showingSettings; }

  Q_INVOKABLE void clearError();
  Q_INVOKABLE void undoNotice();
  Q_INVOKABLE void dismissNotice();
  Q_INVOKABLE void renameTo(const QString& name);
  Q_INVOKABLE void cancelRename();
  Q_INVOKABLE void revert();
  Q_INVOKABLE void cancelRevert();
  Q_INVOKABLE void cancelPacking();
  // Every URL dropped on the window, in order; false when none came.
  Q_INVOKABLE bool drop(const QList<QUrl>& urls);
  // The open panel's choice: a chosen map.json stands for its folder.
  Q_INVOKABLE void openPanelChose(const QUrl& url);
  Q_INVOKABLE void openPanelClosed();
  Q_INVOKABLE void exportTo(const QUrl& url);
  Q_INVOKABLE void exportClosed();
  Q_INVOKABLE void closeNewMapSheets();
  // The settings window has been brought forward: the request is answered.
  Q_INVOKABLE void settingsShown();

  Studio& studio() { return studio_; }

 Q_SIGNALS:
  void windowTitleChanged();
  void hasProjectChanged();
  void projectKeyChanged();
  void openingNameChanged();
  void packingNameChanged();
  void modeChanged();
  void openErrorChanged();
  void noticeTextChanged();
  void noticeKeyChanged();
  void noticeUndoChanged();
  void renamingChanged();
  void renamingNameChanged();
  void confirmingRevertChanged();
  void revertMessageChanged();
  void showingOpenPanelChanged();
  void showingNewMapChanged();
  void showingNewFromGPXChanged();
  void pendingGPXNameChanged();
  void exportingChanged();
  void exportFileNameChanged();
  void showingSettingsChanged();

 private:
  void watchProject();

  Studio& studio_;
  NoticeTimer noticeTimer_;
  std::vector<Subscription> watches_;
  std::vector<Subscription> projectWatches_;
};

}  // namespace tavik
