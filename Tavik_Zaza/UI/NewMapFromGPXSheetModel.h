#pragma once
// The new-map-from-GPX sheet's adapter: a fresh GPX wizard for each showing,
// its phase, choices and texts as properties, the file to start from and
// the launch flags when the sheet appears, and the wizard's make cancelled
// when the sheet goes, however it closes. A made map is opened in the studio
// with a notice that sums it up.
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <functional>
#include <memory>

#include "TavikFoundation/Defaults/UserDefaults.h"
#include "Tavik_Zaza/Studio/Studio.h"
#include "Tavik_Zaza/UI/LiveProperties.h"
#include "Tavik_Zaza/Wizards/GPXWizardModel.h"

namespace tavik {

class NewMapFromGPXSheetModel : public LiveProperties {
  Q_OBJECT
  Q_PROPERTY(QString phase READ phase NOTIFY phaseChanged)
  Q_PROPERTY(QString fileName READ fileName NOTIFY fileNameChanged)
  Q_PROPERTY(QString loadError READ loadError NOTIFY loadErrorChanged)
  Q_PROPERTY(QString header READ header NOTIFY headerChanged)
  Q_PROPERTY(QStringList facts READ facts NOTIFY factsChanged)
  Q_PROPERTY(QString shapeCaption READ shapeCaption NOTIFY shapeCaptionChanged)
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
  Q_PROPERTY(QString nameLine READ nameLine NOTIFY nameLineChanged)
  Q_PROPERTY(bool nameHasProblem READ nameHasProblem NOTIFY nameHasProblemChanged)
  Q_PROPERTY(QVariantList wayBackRows READ wayBackRows NOTIFY wayBackRowsChanged)
  Q_PROPERTY(QString heights READ heights WRITE setHeights NOTIFY heightsChanged)
  Q_PROPERTY(bool hasHeights READ hasHeights NOTIFY hasHeightsChanged)
  Q_PROPERTY(QString heightsCaption READ heightsCaption NOTIFY heightsCaptionChanged)
  Q_PROPERTY(QVariantList layers READ layers NOTIFY layersChanged)
  Q_PROPERTY(bool nameRoads READ nameRoads WRITE setNameRoads NOTIFY nameRoadsChanged)
  Q_PROPERTY(QVariantList looks READ looks CONSTANT)
  Q_PROPERTY(QString look READ look NOTIFY lookChanged)
  Q_PROPERTY(QVariantList times READ times CONSTANT)
  Q_PROPERTY(QString time READ time WRITE setTime NOTIFY timeChanged)
  Q_PROPERTY(QString status READ status NOTIFY statusChanged)
  Q_PROPERTY(bool statusIsBlocker READ statusIsBlocker NOTIFY statusIsBlockerChanged)
  Q_PROPERTY(bool canMake READ canMake NOTIFY canMakeChanged)
  Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
  Q_PROPERTY(QString step READ step NOTIFY stepChanged)
  Q_PROPERTY(QString failure READ failure NOTIFY failureChanged)
  Q_PROPERTY(QStringList notes READ notes NOTIFY notesChanged)
  Q_PROPERTY(QString doneTitle READ doneTitle NOTIFY doneTitleChanged)

 public:
  using Services = std::function<GPXWizardModel::Services()>;
  NewMapFromGPXSheetModel(Studio& studio, UserDefaults& defaults, Services services,
                          QObject* parent = nullptr);
  ~NewMapFromGPXSheetModel() override;

  QString phase() const;
  QString fileName() const;
  QString loadError() const;
  QString header() const;
  QStringList facts() const;
  QString shapeCaption() const;
  QString name() const;
  void setName(const QString& name);
  QString nameLine() const;
  bool nameHasProblem() const;
  QVariantList wayBackRows() const;
  QString heights() const;
  void setHeights(const QString& raw);
  bool hasHeights() const;
  QString heightsCaption() const;
  QVariantList layers() const;
  bool nameRoads() const;
  void setNameRoads(bool on);
  static QVariantList looks();
  QString look() const;
  static QVariantList times();
  QString time() const;
  void setTime(const QString& id);
  QString status() const;
  bool statusIsBlocker() const;
  bool canMake() const;
  double progress() const;
  QString step() const;
  QString failure() const;
  QStringList notes() const;
  QString doneTitle() const;

  Q_INVOKABLE void load(const QUrl& url);
  // The first GPX file of a drop, else its first file; false for none.
  Q_INVOKABLE bool drop(const QList<QUrl>& urls);
  Q_INVOKABLE void startOver();
  Q_INVOKABLE void chooseWayBack(const QString& raw);
  Q_INVOKABLE void chooseLook(const QString& id);
  Q_INVOKABLE void setLayer(const QString& id, bool on);
  Q_INVOKABLE void make();
  Q_INVOKABLE void stop();
  Q_INVOKABLE void cancel();
  Q_INVOKABLE void openMap();
  // A new wizard for a new showing; loads the studio's pending GPX file and
  // applies the launch flags.
  Q_INVOKABLE void appeared();
  // Stops any make still running.
  Q_INVOKABLE void disappeared();

  GPXWizardModel* wizard() const { return wizard_.get(); }

 Q_SIGNALS:
  void phaseChanged();
  void fileNameChanged();
  void loadErrorChanged();
  void headerChanged();
  void factsChanged();
  void shapeCaptionChanged();
  void nameChanged();
  void nameLineChanged();
  void nameHasProblemChanged();
  void wayBackRowsChanged();
  void heightsChanged();
  void hasHeightsChanged();
  void heightsCaptionChanged();
  void layersChanged();
  void nameRoadsChanged();
  void lookChanged();
  void timeChanged();
  void statusChanged();
  void statusIsBlockerChanged();
  void canMakeChanged();
  void progressChanged();
  void stepChanged();
  void failureChanged();
  void notesChanged();
  void doneTitleChanged();

 private:
  void fresh();
  void opened(const std::filesystem::path& folder, const MapMaker::Result* result);

  Studio& studio_;
  UserDefaults& defaults_;
  Services services_;
  std::shared_ptr<GPXWizardModel> wizard_;
  std::vector<Subscription> watches_;
};

}  // namespace tavik
