// One issue of the map's check: its severity mark, the issue as a sentence,
// the place in its file, the feet fix for a model off the ground, the way to
// where it is fixed, and a context menu to act on it or copy it.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Item {
    id: row
    // The row's texts (`CheckIssuesModel.groups[g].rows[r]`) and its adapter.
    property var issue
    property var issues
    property int groupIndex
    property int rowIndex
    signal feetFailed(string model, string message)

    implicitHeight: line.implicitHeight + 6

    RowLayout {
        id: line
        anchors.fill: parent
        anchors.topMargin: 3
        anchors.bottomMargin: 3
        spacing: 10

        CheckSymbol {
            objectName: row.objectName + ".severity"
            Layout.alignment: Qt.AlignTop
            symbol: row.issue.symbol
            color: row.issue.error ? "#d93025" : "#f29900"
            ToolTip.visible: severityHover.hovered
            ToolTip.text: row.issue.severityHelp
            HoverHandler { id: severityHover }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 2
            TextEdit {
                objectName: row.objectName + ".sentence"
                Layout.fillWidth: true
                text: row.issue.sentence
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                color: palette.text
            }
            TextEdit {
                objectName: row.objectName + ".place"
                Layout.fillWidth: true
                visible: row.issue.place !== ""
                text: row.issue.place
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.WrapAnywhere
                font.family: "monospace"
                font.pixelSize: 11
                color: palette.placeholderText
            }
        }
        Item { Layout.minimumWidth: 8 }
        Button {
            objectName: row.objectName + ".feet"
            visible: row.issue.feetModel !== ""
            enabled: row.issue.feetEnabled
            text: "Put Its Feet on the Ground"
            font.pixelSize: 11
            ToolTip.visible: hovered
            ToolTip.text: row.issue.feetHelp
            onClicked: {
                const failure = row.issues.feetButton(row.groupIndex, row.rowIndex)
                if (failure !== "") row.feetFailed(row.issue.feetModel, failure)
            }
        }
        Button {
            objectName: row.objectName + ".go"
            visible: row.issue.targetTitle !== ""
            // "&" would mark a mnemonic: "Ride & Race" is written as it reads.
            text: row.issue.targetTitle.replace(/&/g, "&&")
            font.pixelSize: 11
            ToolTip.visible: hovered
            ToolTip.text: row.issue.targetHelp
            onClicked: row.issues.go(row.groupIndex, row.rowIndex)
        }
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: menu.popup()
    }
    Menu {
        id: menu
        objectName: row.objectName + ".menu"
        MenuItem {
            objectName: row.objectName + ".menu.feet"
            visible: row.issue.feetModel !== "" && row.issue.feetEnabled
            height: visible ? implicitHeight : 0
            text: "Put Its Feet on the Ground"
            onTriggered: row.issues.putFeetOnGround(row.groupIndex, row.rowIndex)
        }
        MenuItem {
            objectName: row.objectName + ".menu.go"
            visible: row.issue.targetTitle !== ""
            height: visible ? implicitHeight : 0
            text: row.issue.targetTitle.replace(/&/g, "&&")
            onTriggered: row.issues.go(row.groupIndex, row.rowIndex)
        }
        MenuItem {
            objectName: row.objectName + ".menu.copy"
            text: "Copy"
            onTriggered: row.issues.copy(row.groupIndex, row.rowIndex)
        }
        MenuItem {
            objectName: row.objectName + ".menu.copyWhere"
            text: "Copy Where It Is"
            onTriggered: row.issues.copyWhere(row.groupIndex, row.rowIndex)
        }
    }
}
