// The settings window: one at most, brought forward when asked for again.
import QtQuick
import QtQuick.Controls

ApplicationWindow {
    objectName: "SettingsWindow"
    title: "Settings"
    width: 620
    height: 560
    minimumWidth: 520
    minimumHeight: 460
    visible: false

    StudioSettingsView { anchors.fill: parent }
}
