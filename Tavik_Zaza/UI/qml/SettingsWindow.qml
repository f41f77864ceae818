// The settings window: one at most, brought forward when asked for again.
// Its contents (the author's name and signing key) come with their own part
// of the studio; until then it names itself.
import QtQuick
import QtQuick.Controls

ApplicationWindow {
    objectName: "SettingsWindow"
    title: "Settings"
    width: 620
    height: 560
    visible: false

    Label {
        anchors.centerIn: parent
        text: "Settings"
        font.pixelSize: 28
        opacity: 0.45
    }
}
