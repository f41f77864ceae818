// Stands in for the new-map sheets until the map maker's wizards arrive:
// names the sheet and lets the author close it.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Dialog {
    property string heading
    property string detail
    title: heading
    modal: true
    width: 420
    onClosed: studio.closeNewMapSheets()

    ColumnLayout {
        width: parent.width
        Label {
            Layout.fillWidth: true
            visible: detail !== ""
            text: detail
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
        }
    }
    footer: DialogButtonBox {
        Button {
            objectName: "NewMapSheet.close"
            text: "Close"
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            onClicked: studio.closeNewMapSheets()
        }
    }
}
