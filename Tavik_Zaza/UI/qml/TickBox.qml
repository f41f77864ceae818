// A toggle drawn as a tick box beside its label: clicking either flips it.
import QtQuick
import QtQuick.Controls

AbstractButton {
    id: box
    checkable: true
    padding: 0
    contentItem: Row {
        spacing: 5
        CheckSymbol {
            objectName: box.objectName + ".symbol"
            symbol: box.checked ? "checkmark.square.fill" : "square"
            color: box.checked ? palette.highlight : palette.placeholderText
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: 16
        }
        Label {
            objectName: box.objectName + ".label"
            text: box.text
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
