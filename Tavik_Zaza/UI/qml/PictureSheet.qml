// One picture of the map shown large, with its facts and what in the map
// uses it. "Done" (or Return) closes it.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Popup {
    id: sheet
    // {path, kind, width, height, bytes, usedIn}, and the file's bytes
    // (empty when the map has no file there).
    property var picture: ({})
    property var data_
    readonly property var texts: checkViews.pictureSheetTexts(picture)

    modal: true
    anchors.centerIn: Overlay.overlay
    padding: 20
    width: Math.max(560, Math.min(760, parent ? parent.width - 40 : 760))
    height: Math.max(480, Math.min(700, parent ? parent.height - 40 : 700))

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            ColumnLayout {
                spacing: 2
                Label {
                    objectName: "PictureSheet.path"
                    text: sheet.picture.path || ""
                    textFormat: Text.PlainText
                    font.bold: true
                }
                Label {
                    objectName: "PictureSheet.facts"
                    text: sheet.texts.facts
                    textFormat: Text.PlainText
                    opacity: 0.65
                }
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "PictureSheet.done"
                text: "Done"
                highlighted: true
                onClicked: sheet.close()
            }
        }
        Loader {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: 480
            Layout.minimumHeight: 360
            active: sheet.opened
            sourceComponent: PictureThumb {
                objectName: "PictureSheet.thumb"
                data_: sheet.data_
                key: sheet.texts.key
                maxPixel: 2048
            }
        }
        Label {
            objectName: "PictureSheet.usedBy"
            Layout.fillWidth: true
            text: sheet.texts.usedBy
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            opacity: 0.65
        }
    }
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: sheet.opened
        onActivated: sheet.close()
    }
}
