// Shown while a drag hovers over the window; takes no clicks or drags.
import QtQuick
import QtQuick.Controls

Rectangle {
    objectName: "DropHighlight"
    radius: 10
    color: Qt.rgba(palette.highlight.r, palette.highlight.g, palette.highlight.b, 0.06)
    border.color: palette.highlight
    border.width: 3
    enabled: false

    Rectangle {
        anchors.centerIn: parent
        width: label.implicitWidth + 28
        height: label.implicitHeight + 28
        radius: height / 2
        color: palette.window
        Label {
            id: label
            anchors.centerIn: parent
            text: "Drop a map file, a map's folder or a GPX track"
            font.pixelSize: 18
        }
    }
}
