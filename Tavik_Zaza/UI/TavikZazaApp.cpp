#include "Tavik_Zaza/UI/TavikZazaApp.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>

#include "Tavik_Zaza/Studio/StudioWindowSizer.h"
#include "Tavik_Zaza/UI/FileReveal.h"

namespace tavik {

TavikZazaApp::TavikZazaApp(const std::vector<std::string>& arguments)
    : defaults_(UserDefaults::standardFile(), arguments) {
  Library::Environment environment;
  environment.project.runtime = {&main_, &background_};
  environment.defaults = &defaults_;
  library_ = std::make_unique<Library>(Library::folder(), std::move(environment));
  studio_ = std::make_unique<Studio>(*library_);

  StudioWindow::Platform platform;
  platform.reveal = [](const std::filesystem::path& file) { FileReveal::reveal(file); };
  platform.copy = [](const QString& text) { QGuiApplication::clipboard()->setText(text); };
  platform.defaults = &defaults_;
  platform.authorKey = &authorKey_;
  platform.libraryFolder = Library::folder();
  window_ = std::make_unique<StudioWindow>(*studio_, main_, std::move(platform));
  if (!window_->window()) return;
  sizeWindow();

  auto* app = qApp;
  QObject::connect(app, &QGuiApplication::applicationStateChanged, &connections_,
                   [this](Qt::ApplicationState state) {
                     if (state != Qt::ApplicationActive) saveOpenMaps();
                   });
  QObject::connect(app, &QCoreApplication::aboutToQuit, &connections_, [this] { saveOpenMaps(); });

  instance_ = std::make_unique<StudioInstance>([this](const QStringList& handed) {
    for (const auto& file : handed) studio_->openFile(file.toStdString());
    window_->window()->raise();
    window_->window()->requestActivate();
  });
  instance_->listen(StudioInstance::standardName());

  auto given = files(arguments);
  studio_->applyLaunchFlags(defaults_, [this, given] {
    for (const auto& file : given) studio_->openFile(file.toStdString());
  });
}

TavikZazaApp::~TavikZazaApp() {
  instance_.reset();
  window_.reset();
  studio_.reset();
  library_.reset();
}

QStringList TavikZazaApp::files(const std::vector<std::string>& arguments) {
  QStringList out;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i].starts_with("-") && arguments[i].size() > 1) {
      ++i;  // its value
      continue;
    }
    out.append(QDir::current().absoluteFilePath(QString::fromStdString(arguments[i])));
  }
  return out;
}

void TavikZazaApp::sizeWindow() {
  auto* window = window_->window();
  window->setMinimumSize(QSize(StudioWindowSizer::minWidth, StudioWindowSizer::minHeight));
  auto* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  auto area = screen->availableGeometry();
  auto frame = StudioWindowSizer::frameOnce(
      defaults_, {double(area.x()), double(area.y()), double(area.width()), double(area.height())});
  if (frame) window->setGeometry(int(frame->x), int(frame->y), int(frame->width), int(frame->height));
}

void TavikZazaApp::saveOpenMaps() {
  studio_->saveOpenMaps();
  for (const auto& entry : library_->all())
    if (auto map = library_->cachedProject(entry)) map->flushWrites();
}

}  // namespace tavik
