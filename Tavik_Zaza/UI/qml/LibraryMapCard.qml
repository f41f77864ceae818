// A map of the library on the welcome page: its picture, name and kind; a
// click opens it, a right click shows its entry menu.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TavikZaza

AbstractButton {
    id: card
    property var entry
    property color accent
    property var menu
    objectName: "LibraryMapCard." + entry.id
    hoverEnabled: true
    property string helpText: entry.help
    ToolTip.visible: hovered
    ToolTip.text: helpText
    ToolTip.delay: 600
    onClicked: welcome.open(entry.id)

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: if (card.menu) card.menu.show(card.entry.id, card)
    }

    contentItem: ColumnLayout {
        spacing: 8
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 120
            radius: 10
            clip: true
            color: Qt.rgba(0.5, 0.5, 0.5, 0.14)
            border.width: 1
            border.color: Qt.rgba(0.5, 0.5, 0.5, card.hovered ? 0.3 : 0.1)
            LibraryThumbnail {
                id: thumbnail
                objectName: "LibraryThumbnail." + card.entry.id
                anchors.fill: parent
                anchors.margins: 1
                cache: thumbnails
                entryKey: card.entry.id
                accent: card.accent
            }
            Label {
                anchors.centerIn: parent
                visible: thumbnail.lookKind === ""
                text: "\u25A6"
                font.pixelSize: 30
                opacity: 0.3
            }
        }
        ColumnLayout {
            Layout.leftMargin: 2
            Layout.rightMargin: 2
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: card.entry.name
                textFormat: Text.PlainText
                font.bold: true
                elide: Text.ElideRight
            }
            Label {
                objectName: "LibraryMapCard." + card.entry.id + ".kind"
                Layout.fillWidth: true
                text: card.entry.kindText
                font.pixelSize: 11
                opacity: 0.65
                elide: Text.ElideRight
            }
        }
    }
}
