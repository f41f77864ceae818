#pragma once
// The settings window's adapter over `StudioSettingsForm`: the author's
// name and its complaint, the signing key's short name and public half, the
// last key problem, the footers, the library's place, and the window's
// buttons, panels and alerts.
#include <QString>
#include <QUrl>
#include <functional>

#include "Tavik_Zaza/Studio/EntryMenu.h"
#include "Tavik_Zaza/Studio/StudioSettingsForm.h"
#include "Tavik_Zaza/UI/LiveProperties.h"

namespace tavik {

class StudioSettingsModel : public LiveProperties {
  Q_OBJECT
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
  Q_PROPERTY(QString nameProblem READ nameProblem NOTIFY nameProblemChanged)
  Q_PROPERTY(bool hasKey READ hasKey NOTIFY hasKeyChanged)
  Q_PROPERTY(QString shortName READ shortName NOTIFY shortNameChanged)
  Q_PROPERTY(QString publicKey READ publicKey NOTIFY publicKeyChanged)
  Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)
  Q_PROPERTY(QString keyFooter READ keyFooter NOTIFY keyFooterChanged)
  Q_PROPERTY(QString libraryPath READ libraryPath CONSTANT)
  Q_PROPERTY(bool importing READ importing NOTIFY importingChanged)
  Q_PROPERTY(bool exporting READ exporting NOTIFY exportingChanged)
  Q_PROPERTY(bool confirmingDelete READ confirmingDelete NOTIFY confirmingDeleteChanged)
  Q_PROPERTY(bool confirmingReplace READ confirmingReplace NOTIFY confirmingReplaceChanged)

 public:
  struct Platform {
    EntryMenu::Reveal reveal;
    std::function<void(const QString&)> copy;
  };

  StudioSettingsModel(AuthorKey& authorKey, UserDefaults& defaults, std::filesystem::path libraryFolder,
                      Platform platform, QObject* parent = nullptr);

  QString name() const;
  void setName(const QString& text);
  QString nameProblem() const;
  bool hasKey() const { return form_.key.has_value(); }
  QString shortName() const;
  QString publicKey() const;
  QString problem() const;
  QString keyFooter() const;
  QString libraryPath() const;
  bool importing() const { return form_.importing; }
  bool exporting() const { return form_.exportingKey.has_value(); }
  bool confirmingDelete() const { return form_.confirmingDelete; }
  bool confirmingReplace() const { return form_.confirmingReplace; }

  Q_INVOKABLE void make();
  Q_INVOKABLE void startImport();
  // The import panel's file, or an empty URL when it was cancelled.
  Q_INVOKABLE void importChosen(const QUrl& file);
  Q_INVOKABLE void startExport();
  // The export panel's file, or an empty URL when it was cancelled.
  Q_INVOKABLE void exportChosen(const QUrl& file);
  Q_INVOKABLE void askDelete();
  Q_INVOKABLE void deleteKey();
  Q_INVOKABLE void cancelDelete();
  Q_INVOKABLE void replace();
  Q_INVOKABLE void cancelReplace();
  Q_INVOKABLE void copyPublicKey();
  Q_INVOKABLE void revealLibrary();

  StudioSettingsForm& form() { return form_; }

 Q_SIGNALS:
  void nameChanged();
  void nameProblemChanged();
  void hasKeyChanged();
  void shortNameChanged();
  void publicKeyChanged();
  void problemChanged();
  void keyFooterChanged();
  void importingChanged();
  void exportingChanged();
  void confirmingDeleteChanged();
  void confirmingReplaceChanged();

 private:
  StudioSettingsForm form_;
  std::filesystem::path libraryFolder_;
  Platform platform_;
  Subscription keyWatch_;
};

}  // namespace tavik
