// One of the welcome page's three ways to begin.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

AbstractButton {
    id: button
    property var card
    property color accent
    objectName: "StartCard." + card.raw
    hoverEnabled: true
    padding: 16
    implicitHeight: Math.max(168, contentItem.implicitHeight + 32)

    background: Rectangle {
        radius: 14
        color: palette.alternateBase
        border.width: button.card.prominent ? 2 : 1
        border.color: button.card.prominent ? Qt.rgba(button.accent.r, button.accent.g, button.accent.b, 0.7)
                                            : Qt.rgba(0.5, 0.5, 0.5, button.hovered ? 0.36 : 0.16)
    }
    contentItem: ColumnLayout {
        spacing: 10
        Rectangle {
            Layout.preferredWidth: 48
            Layout.preferredHeight: 48
            radius: 11
            color: button.card.prominent ? button.accent : Qt.rgba(button.accent.r, button.accent.g, button.accent.b, 0.12)
            Label {
                anchors.centerIn: parent
                text: ({ "newFromGPX": "\u27BE", "newBlank": "+", "open": "\u25A4" })[button.card.raw] || "\u2022"
                font.pixelSize: 24
                color: button.card.prominent ? "white" : button.accent
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Label {
                objectName: "StartCard." + button.card.raw + ".title"
                text: button.card.title
                font.bold: true
                Layout.fillWidth: true
                elide: Text.ElideRight
            }
            Label {
                objectName: "StartCard." + button.card.raw + ".shortcut"
                text: button.card.shortcut
                opacity: 0.4
            }
        }
        Label {
            Layout.fillWidth: true
            text: button.card.detail
            wrapMode: Text.Wrap
            opacity: 0.65
        }
        Item { Layout.fillHeight: true }
    }
}
