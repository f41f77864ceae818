// The adapter and view tests run inside one QGuiApplication, offscreen, with
// software drawing and the Fusion style unless the environment says more.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickStyle>

int main(int argc, char** argv) {
  for (auto [name, value] :
       {std::pair{"QT_QPA_PLATFORM", "offscreen"}, std::pair{"QT_QUICK_BACKEND", "software"},
        std::pair{"QT_QUICK_CONTROLS_STYLE", "Fusion"}})
    if (qEnvironmentVariableIsEmpty(name)) qputenv(name, value);
  ::testing::InitGoogleTest(&argc, argv);
  QGuiApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
