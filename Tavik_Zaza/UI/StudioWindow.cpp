#include "Tavik_Zaza/UI/StudioWindow.h"

#include <QQmlContext>

#include "Tavik_Zaza/UI/FlowRow.h"
#include "Tavik_Zaza/UI/LibraryThumbnail.h"

namespace tavik {

StudioWindow::StudioWindow(Studio& studio, MainQueue& queue, Platform platform)
    : root_(std::make_unique<StudioRootModel>(studio, queue)),
      workspace_(std::make_unique<WorkspaceModel>(studio, platform.copy)),
      sidebar_(std::make_unique<LibrarySidebarModel>(studio, platform.reveal)),
      commands_(std::make_unique<StudioCommandsModel>(studio, platform.reveal)),
      settings_(std::make_unique<StudioSettingsModel>(
          *platform.authorKey, *platform.defaults, platform.libraryFolder,
          StudioSettingsModel::Platform{platform.reveal, platform.copy})),
      checkModes_(std::make_unique<CheckModeFactory>(studio, *platform.defaults)),
      checkViews_(std::make_unique<CheckViewsFactory>(queue, platform.copy)),
      welcome_(std::make_unique<WelcomeModel>(studio)),
      thumbnails_(std::make_unique<ThumbnailCache>(
          studio.library,
          platform.builtInMaps ? platform.builtInMaps : [] { return BuiltInPacks::locate(); })),
      blankSheet_(std::make_unique<BlankMapSheetModel>(studio, *platform.defaults)),
      gpxSheet_(std::make_unique<NewMapFromGPXSheetModel>(
          studio, *platform.defaults,
          platform.gpxServices ? platform.gpxServices
                               : [&queue] { return GPXWizardModel::studioServices(queue); })),
      engine_(std::make_unique<QQmlApplicationEngine>()) {
  FlowRow::registerType();
  LibraryThumbnail::registerType();
  CheckViewsFactory::registerTypes();
  auto* context = engine_->rootContext();
  context->setContextProperty("studio", root_.get());
  context->setContextProperty("workspace", workspace_.get());
  context->setContextProperty("sidebar", sidebar_.get());
  context->setContextProperty("commands", commands_.get());
  context->setContextProperty("settings", settings_.get());
  context->setContextProperty("checkModes", checkModes_.get());
  context->setContextProperty("checkViews", checkViews_.get());
  context->setContextProperty("welcome", welcome_.get());
  context->setContextProperty("thumbnails", thumbnails_.get());
  context->setContextProperty("blankSheet", blankSheet_.get());
  context->setContextProperty("gpxSheet", gpxSheet_.get());
  engine_->load(QUrl(QStringLiteral("qrc:/TavikZaza/StudioRoot.qml")));
  if (!engine_->rootObjects().isEmpty())
    window_ = qobject_cast<QQuickWindow*>(engine_->rootObjects().first());
}

// The views go before the adapters they read.
StudioWindow::~StudioWindow() {
  engine_.reset();
}

}  // namespace tavik
