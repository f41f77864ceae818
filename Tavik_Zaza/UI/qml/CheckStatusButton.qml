// The open map's error and warning counts from its last check; leads to Check.
import QtQuick
import QtQuick.Controls

Button {
    id: button
    objectName: "CheckStatusButton"
    flat: true
    leftPadding: 4
    rightPadding: 4
    property string helpText: workspace.checkHelp
    ToolTip.visible: hovered
    ToolTip.text: helpText
    onClicked: workspace.showCheck()

    contentItem: Row {
        spacing: 8
        BusyIndicator {
            visible: !workspace.hasReport || workspace.checking
            running: visible
            width: 16
            height: 16
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            objectName: "CheckStatusButton.text"
            anchors.verticalCenter: parent.verticalCenter
            visible: !workspace.hasReport || (workspace.errorCount === 0 && workspace.warningCount === 0)
            text: workspace.hasReport ? "\u2714 Checks out" : "Checking\u2026"
            color: workspace.hasReport ? "#2e8b57" : palette.buttonText
        }
        Label {
            objectName: "CheckStatusButton.errors"
            anchors.verticalCenter: parent.verticalCenter
            visible: workspace.hasReport && workspace.errorCount > 0
            text: "\u2716 " + workspace.errorCount
            color: "#d0312d"
        }
        Label {
            objectName: "CheckStatusButton.warnings"
            anchors.verticalCenter: parent.verticalCenter
            visible: workspace.hasReport && workspace.warningCount > 0
            text: "\u26A0 " + workspace.warningCount
            color: "#b8860b"
        }
    }
}
