#pragma once
// The new-blank-map sheet's adapter: the name, country and look chosen, the
// line under the name, Create, and the sheet's launch flags when it appears.
// A made map is opened in the studio, which closes the sheet.
#include <QVariantList>

#include "TavikFoundation/Defaults/UserDefaults.h"
#include "Tavik_Zaza/Studio/Studio.h"
#include "Tavik_Zaza/UI/LiveProperties.h"
#include "Tavik_Zaza/Wizards/BlankMapSheet.h"

namespace tavik {

class BlankMapSheetModel : public LiveProperties {
  Q_OBJECT
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
  Q_PROPERTY(QString country READ country NOTIFY countryChanged)
  Q_PROPERTY(QString look READ look NOTIFY lookChanged)
  Q_PROPERTY(QVariantList countries READ countries CONSTANT)
  Q_PROPERTY(QVariantList looks READ looks CONSTANT)
  Q_PROPERTY(QString folderLine READ folderLine NOTIFY folderLineChanged)
  Q_PROPERTY(bool nameHasProblem READ nameHasProblem NOTIFY nameHasProblemChanged)
  Q_PROPERTY(bool canCreate READ canCreate NOTIFY canCreateChanged)
  Q_PROPERTY(QString failure READ failure NOTIFY failureChanged)
  Q_PROPERTY(QString footer READ footer CONSTANT)
  Q_PROPERTY(QVariantList previewPoints READ previewPoints CONSTANT)

 public:
  BlankMapSheetModel(Studio& studio, UserDefaults& defaults, QObject* parent = nullptr);

  QString name() const;
  void setName(const QString& name);
  QString country() const;
  QString look() const;
  static QVariantList countries();
  static QVariantList looks();
  QString folderLine() const;
  bool nameHasProblem() const { return bool(sheet_.nameProblem()); }
  bool canCreate() const { return sheet_.canCreate(); }
  QString failure() const;
  static QString footer();
  static QVariantList previewPoints();

  Q_INVOKABLE void chooseCountry(const QString& id);
  Q_INVOKABLE void chooseLook(const QString& id);
  Q_INVOKABLE void create();
  Q_INVOKABLE void cancel();
  // A new showing: the start values, then the launch flags.
  Q_INVOKABLE void appeared();

 Q_SIGNALS:
  void nameChanged();
  void countryChanged();
  void lookChanged();
  void folderLineChanged();
  void nameHasProblemChanged();
  void canCreateChanged();
  void failureChanged();

 private:
  Studio& studio_;
  UserDefaults& defaults_;
  BlankMapSheet sheet_;
};

}  // namespace tavik
