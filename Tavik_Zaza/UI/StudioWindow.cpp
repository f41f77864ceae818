#include "Tavik_Zaza/UI/StudioWindow.h"

#include <QQmlContext>

namespace tavik {

StudioWindow::StudioWindow(Studio& studio, MainQueue& queue, Platform platform)
    : root_(std::make_unique<StudioRootModel>(studio, queue)),
      workspace_(std::make_unique<WorkspaceModel>(studio, std::move(platform.copy))),
      sidebar_(std::make_unique<LibrarySidebarModel>(studio, std::move(platform.reveal))),
      engine_(std::make_unique<QQmlApplicationEngine>()) {
  auto* context = engine_->rootContext();
  context->setContextProperty("studio", root_.get());
  context->setContextProperty("workspace", workspace_.get());
  context->setContextProperty("sidebar", sidebar_.get());
  engine_->load(QUrl(QStringLiteral("qrc:/TavikZaza/StudioRoot.qml")));
  if (!engine_->rootObjects().isEmpty())
    window_ = qobject_cast<QQuickWindow*>(engine_->rootObjects().first());
}

// The views go before the adapters they read.
StudioWindow::~StudioWindow() {
  engine_.reset();
}

}  // namespace tavik
