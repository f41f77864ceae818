// A button that copies its text to the clipboard and says "Copied" with a
// tick for a moment.
import QtQuick
import QtQuick.Controls

Button {
    id: button
    property string copyText
    property string label: "Copy"
    readonly property var state_: checkViews.copyButton(button)

    text: state_.copied ? "Copied" : label
    icon.width: 0
    contentItem: Row {
        spacing: 5
        CheckSymbol {
            objectName: button.objectName + ".symbol"
            symbol: button.state_.symbol
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            text: button.text
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    ToolTip.visible: hovered
    ToolTip.text: state_.help
    onClicked: state_.press(copyText)
}
