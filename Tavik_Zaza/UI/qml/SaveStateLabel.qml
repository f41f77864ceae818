// Whether the open map's changes are on disk.
import QtQuick
import QtQuick.Controls

Row {
    id: label
    objectName: "SaveStateLabel"
    spacing: 5
    property string helpText: workspace.saveHelp
    property string word: workspace.saveWord

    BusyIndicator {
        visible: workspace.saveIcon === ""
        running: visible
        width: 16
        height: 16
        anchors.verticalCenter: parent.verticalCenter
    }
    Label {
        anchors.verticalCenter: parent.verticalCenter
        visible: workspace.saveIcon !== ""
        text: ({ "lock.fill": "\u2298", "checkmark": "\u2713", "circle.fill": "\u25CF",
                 "exclamationmark.triangle.fill": "\u26A0" })[workspace.saveIcon] || ""
        color: workspace.saveIcon === "exclamationmark.triangle.fill" ? "#d0312d" : palette.text
        font.pixelSize: workspace.saveIcon === "circle.fill" ? 6 : 13
        opacity: 0.75
    }
    Label {
        objectName: "SaveStateLabel.word"
        anchors.verticalCenter: parent.verticalCenter
        text: label.word
        opacity: 0.75
        HoverHandler { id: hover }
        ToolTip.visible: hover.hovered
        ToolTip.text: label.helpText
    }
}
