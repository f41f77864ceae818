#pragma once
// The studio's main window: the adapters over the shared studio placed in a
// QML engine, and the root view loaded over them. The app and the view
// tests make it the same way.
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <functional>
#include <memory>

#include "Tavik_Zaza/Keys/AuthorKey.h"
#include "Tavik_Zaza/UI/BlankMapSheetModel.h"
#include "Tavik_Zaza/UI/CheckModeModel.h"
#include "Tavik_Zaza/UI/CheckViewsFactory.h"
#include "Tavik_Zaza/UI/LibrarySidebarModel.h"
#include "Tavik_Zaza/UI/NewMapFromGPXSheetModel.h"
#include "Tavik_Zaza/UI/StudioCommandsModel.h"
#include "Tavik_Zaza/UI/StudioRootModel.h"
#include "Tavik_Zaza/UI/StudioSettingsModel.h"
#include "Tavik_Zaza/UI/ThumbnailCache.h"
#include "Tavik_Zaza/UI/WelcomeModel.h"
#include "Tavik_Zaza/UI/WorkspaceModel.h"

namespace tavik {

class StudioWindow {
 public:
  // What the views reach beyond the studio: the desktop, the user defaults
  // and the author's key.
  struct Platform {
    EntryMenu::Reveal reveal;
    std::function<void(const QString&)> copy;
    UserDefaults* defaults = nullptr;
    AuthorKey* authorKey = nullptr;
    // The author's maps folder the settings window shows.
    std::filesystem::path libraryFolder;
    // Where the built-in maps are, for their card pictures; the installed
    // maps when not given.
    std::function<std::optional<std::filesystem::path>()> builtInMaps;
    // Where the GPX wizard reaches OpenStreetMap and the elevation tiles;
    // the studio's own when not given.
    std::function<GPXWizardModel::Services()> gpxServices;
  };

  StudioWindow(Studio& studio, MainQueue& queue, Platform platform);
  ~StudioWindow();

  // Null when the QML failed to load (its errors are printed).
  QQuickWindow* window() const { return window_; }
  QQmlApplicationEngine& engine() { return *engine_; }
  StudioRootModel& root() { return *root_; }
  WorkspaceModel& workspace() { return *workspace_; }
  LibrarySidebarModel& sidebar() { return *sidebar_; }
  StudioCommandsModel& commands() { return *commands_; }
  StudioSettingsModel& settings() { return *settings_; }
  CheckModeFactory& checkModes() { return *checkModes_; }
  CheckViewsFactory& checkViews() { return *checkViews_; }
  WelcomeModel& welcome() { return *welcome_; }
  ThumbnailCache& thumbnails() { return *thumbnails_; }

 private:
  std::unique_ptr<StudioRootModel> root_;
  std::unique_ptr<WorkspaceModel> workspace_;
  std::unique_ptr<LibrarySidebarModel> sidebar_;
  std::unique_ptr<StudioCommandsModel> commands_;
  std::unique_ptr<StudioSettingsModel> settings_;
  std::unique_ptr<CheckModeFactory> checkModes_;
  std::unique_ptr<CheckViewsFactory> checkViews_;
  std::unique_ptr<WelcomeModel> welcome_;
  std::unique_ptr<ThumbnailCache> thumbnails_;
  std::unique_ptr<BlankMapSheetModel> blankSheet_;
  std::unique_ptr<NewMapFromGPXSheetModel> gpxSheet_;
  std::unique_ptr<QQmlApplicationEngine> engine_;
  QQuickWindow* window_ = nullptr;
};

}  // namespace tavik
