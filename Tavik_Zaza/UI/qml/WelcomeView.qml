// What the detail column shows with no map open. The welcome page with its
// start cards comes with its own part of the studio; until then it says how
// to begin.
import QtQuick
import QtQuick.Controls

Item {
    objectName: "WelcomeView"

    Column {
        anchors.centerIn: parent
        spacing: 10
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Tavik Zaza"
            font.pixelSize: 30
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Choose a map in the sidebar, drop a map file here, or start one with New Map."
            opacity: 0.6
        }
    }
}
