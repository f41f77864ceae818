// Floats over the workspace while the open map is packed for export.
import QtQuick
import QtQuick.Controls

Rectangle {
    objectName: "PackingView"
    property string name
    width: column.implicitWidth + 56
    height: column.implicitHeight + 56
    radius: 14
    color: palette.window
    border.color: Qt.rgba(0, 0, 0, 0.2)

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 14
        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: parent.visible
        }
        Label {
            objectName: "PackingView.text"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Packing \u201C" + name + "\u201D\u2026"
            textFormat: Text.PlainText
            font.bold: true
        }
        Button {
            objectName: "PackingView.cancel"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Cancel"
            onClicked: studio.cancelPacking()
        }
    }
    Shortcut {
        sequence: StandardKey.Cancel
        enabled: parent.visible
        onActivated: studio.cancelPacking()
    }
}
