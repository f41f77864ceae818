// Fills the detail column while a map is loaded and none is open yet.
import QtQuick
import QtQuick.Controls

Item {
    objectName: "OpeningView"
    property string name

    Column {
        anchors.centerIn: parent
        spacing: 12
        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: parent.visible
        }
        Label {
            objectName: "OpeningView.text"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Opening \u201C" + name + "\u201D\u2026"
            textFormat: Text.PlainText
            font.pixelSize: 18
            opacity: 0.7
        }
    }
}
