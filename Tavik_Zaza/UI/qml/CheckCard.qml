// A titled card framing one section of a Check tab: the title (with its
// symbol when given), an optional accessory at the right of the title row,
// and the content below, on a rounded panel of the window's second shade.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Rectangle {
    id: card
    property string title
    property string symbol
    // An accessory at the right end of the title row.
    property Component trailing
    default property alias content: body.data

    Layout.fillWidth: true
    implicitWidth: column.implicitWidth + 28
    implicitHeight: column.implicitHeight + 28
    radius: 10
    color: palette.alternateBase

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 14
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            CheckSymbol {
                objectName: card.objectName + ".symbol"
                visible: card.symbol !== ""
                symbol: card.symbol
                font.bold: true
            }
            Label {
                objectName: card.objectName + ".title"
                text: card.title
                textFormat: Text.PlainText
                font.bold: true
                font.pixelSize: 15
            }
            Item { Layout.fillWidth: true }
            Loader {
                objectName: card.objectName + ".trailing"
                active: card.trailing !== null
                sourceComponent: card.trailing
            }
        }
        ColumnLayout {
            id: body
            Layout.fillWidth: true
        }
    }
}
