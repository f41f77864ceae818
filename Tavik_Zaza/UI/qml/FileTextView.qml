// A file's text, read-only and selectable, in a monospaced face. A new text
// is shown from the top; the same text again keeps the reader's place and
// selection.
import QtQuick
import QtQuick.Controls

ScrollView {
    id: pane
    property string text
    readonly property alias area: area
    readonly property alias flick: pane.contentItem

    function show() {
        if (area.text === pane.text && area.length > 0) return
        area.text = pane.text
        area.cursorPosition = 0
        pane.contentItem.contentY = 0
        pane.contentItem.contentX = 0
    }
    onTextChanged: show()
    Component.onCompleted: show()

    TextArea {
        id: area
        objectName: pane.objectName + ".text"
        readOnly: true
        selectByMouse: true
        textFormat: TextEdit.PlainText
        font.family: "monospace"
        font.pixelSize: 12
        topPadding: 10
        bottomPadding: 10
        leftPadding: 8
        rightPadding: 8
        background: null
    }
}
