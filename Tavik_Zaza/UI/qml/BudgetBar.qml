// One size or count of the map against its limit: the title and its note,
// a bar coloured by how close the limit is, and the amount.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Item {
    id: bar
    property var row
    readonly property var colours: ({ red: "#d93025", orange: "#f29900", green: "#34a853" })

    implicitHeight: line.implicitHeight + 20
    ToolTip.visible: hover.hovered
    ToolTip.text: row.tooltip
    HoverHandler { id: hover }

    RowLayout {
        id: line
        anchors.fill: parent
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 14

        ColumnLayout {
            Layout.preferredWidth: 260
            Layout.maximumWidth: 260
            spacing: 2
            Label {
                objectName: bar.objectName + ".title"
                Layout.fillWidth: true
                text: bar.row.title
                textFormat: Text.PlainText
                font.bold: true
            }
            Label {
                objectName: bar.objectName + ".detail"
                Layout.fillWidth: true
                visible: bar.row.detail !== ""
                text: bar.row.detail
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: 11
                opacity: 0.65
            }
        }
        Rectangle {
            id: track
            objectName: bar.objectName + ".track"
            Layout.fillWidth: true
            height: 10
            radius: 5
            color: Qt.rgba(palette.text.r, palette.text.g, palette.text.b, 0.15)
            Rectangle {
                objectName: bar.objectName + ".fill"
                property string colourName: bar.row.fill
                height: parent.height
                radius: 5
                width: Math.max(4, track.width * bar.row.share)
                color: bar.colours[bar.row.fill]
            }
        }
        Label {
            objectName: bar.objectName + ".amount"
            property string colourName: bar.row.amountColour
            Layout.preferredWidth: 210
            horizontalAlignment: Text.AlignRight
            text: bar.row.amount
            textFormat: Text.PlainText
            color: bar.colours[bar.row.amountColour] || palette.text
        }
    }
}
