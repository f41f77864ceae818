// tavik-zaza: the map studio. Arguments are "-key value" pairs that lie on
// top of the user defaults for this run (the "zaza-" launch flags among
// them) and files to open; a second launch hands its files to the studio
// already running and exits.
#include <QGuiApplication>
#include <QQuickStyle>
#include <string>
#include <vector>

#include "Tavik_Zaza/UI/TavikZazaApp.h"

int main(int argc, char* argv[]) {
  QGuiApplication app(argc, argv);
  QGuiApplication::setApplicationName("Tavik Zaza");
  QGuiApplication::setOrganizationName("Tavik");
  QGuiApplication::setDesktopFileName("tavik-zaza");
  if (QQuickStyle::name().isEmpty()) QQuickStyle::setStyle("Fusion");

  std::vector<std::string> arguments;
  for (const auto& argument : QGuiApplication::arguments().mid(1))
    arguments.push_back(argument.toStdString());
  auto files = tavik::TavikZazaApp::files(arguments);
  if (tavik::StudioInstance::handOver(tavik::StudioInstance::standardName(), files)) return 0;

  tavik::TavikZazaApp studio(arguments);
  if (!studio.shown()) return 1;
  return QGuiApplication::exec();
}
