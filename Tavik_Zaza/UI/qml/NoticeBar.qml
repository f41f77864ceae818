// The studio's current notice at the foot of the workspace area, with Undo
// when it offers it and a button to dismiss it. Its timing is the studio's.
import QtQuick
import QtQuick.Controls

Rectangle {
    id: bar
    objectName: "NoticeBar"
    visible: studio.noticeText !== ""
    implicitWidth: row.implicitWidth + 32
    implicitHeight: row.implicitHeight + 20
    radius: height / 2
    color: palette.window
    border.color: Qt.rgba(0, 0, 0, 0.15)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 12
        width: Math.min(implicitWidth, bar.width - 32)
        Label {
            objectName: "NoticeBar.text"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, 560)
            text: studio.noticeText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Button {
            objectName: "NoticeBar.undo"
            anchors.verticalCenter: parent.verticalCenter
            visible: studio.noticeUndo
            flat: true
            text: "Undo"
            font.weight: Font.DemiBold
            onClicked: studio.undoNotice()
        }
        ToolButton {
            objectName: "NoticeBar.dismiss"
            anchors.verticalCenter: parent.verticalCenter
            text: "\u2715"
            font.bold: true
            property string helpText: "Dismiss"
            ToolTip.visible: hovered
            ToolTip.text: helpText
            onClicked: studio.dismissNotice()
        }
    }
}
