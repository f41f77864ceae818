#pragma once
// The studio application: the user defaults with the command line on top,
// the runtime layer on Qt's loop, the library and the studio made once, the
// main window sized once per user, maps saved when the window goes quiet or
// the app quits, the launch flags applied when the window first shows, and
// files handed over by later launches opened.
#include <QObject>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "TavikFoundation/Defaults/UserDefaults.h"
#include "TavikFoundation/Runtime/SerialQueue.h"
#include "TavikFoundation/Secrets/SecretServiceKeyring.h"
#include "Tavik_Zaza/Keys/AuthorKey.h"
#include "Tavik_Zaza/Library/Library.h"
#include "Tavik_Zaza/Studio/Studio.h"
#include "Tavik_Zaza/UI/QtMainQueue.h"
#include "Tavik_Zaza/UI/StudioInstance.h"
#include "Tavik_Zaza/UI/StudioWindow.h"

namespace tavik {

class TavikZazaApp {
 public:
  // `arguments` without the program's name.
  explicit TavikZazaApp(const std::vector<std::string>& arguments);
  ~TavikZazaApp();

  // The files named on a command line: the arguments that are neither a
  // "-key" nor its value, made absolute.
  static QStringList files(const std::vector<std::string>& arguments);
  bool shown() const { return window_ && window_->window(); }
  QQuickWindow* window() const { return window_ ? window_->window() : nullptr; }
  Studio& studio() { return *studio_; }

 private:
  void sizeWindow();
  void saveOpenMaps();

  UserDefaults defaults_;
  QtMainQueue main_;
  SerialQueue background_{"TavikZaza.background"};
  SecretServiceKeyring keyring_{AuthorKey::keyringService, AuthorKey::keyringLabel};
  SecretStore secrets_{keyring_, AuthorKey::standardFolder()};
  AuthorKey authorKey_{secrets_};
  std::unique_ptr<Library> library_;
  std::unique_ptr<Studio> studio_;
  std::unique_ptr<StudioWindow> window_;
  std::unique_ptr<StudioInstance> instance_;
  // Ends the app's connections to Qt's application signals with the app.
  QObject connections_;
};

}  // namespace tavik
