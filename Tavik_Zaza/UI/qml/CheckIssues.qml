// The Issues tab: the kind picker with its counts, the search, "Copy All",
// and every issue of the map's latest check grouped by the file it lies in.
// The kind and the search belong to this view and go with it.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Pane {
    id: view
    objectName: "CheckIssues"
    padding: 0
    property var model
    readonly property var issues: checkViews.issues(view, model)

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            spacing: 12

            TabBar {
                objectName: "CheckIssues.which"
                Accessible.name: "Show"
                currentIndex: {
                    for (var i = 0; i < view.issues.kinds.length; ++i)
                        if (view.issues.kinds[i].raw === view.issues.which) return i
                    return 0
                }
                Repeater {
                    model: view.issues.kinds
                    delegate: TabButton {
                        required property var modelData
                        objectName: "CheckIssues.which." + modelData.raw
                        text: modelData.title
                        width: implicitWidth
                        onClicked: view.issues.which = modelData.raw
                    }
                }
            }
            TextField {
                objectName: "CheckIssues.search"
                Layout.maximumWidth: 260
                Layout.fillWidth: true
                placeholderText: "Search the issues"
                text: view.issues.search
                onTextEdited: view.issues.search = text
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "CheckIssues.copyAll"
                visible: view.issues.canCopyAll
                text: "Copy All"
                ToolTip.visible: hovered
                ToolTip.text: "Copy every issue as text, as `tavik map check` prints them"
                onClicked: view.issues.copyAll()
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: palette.mid }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Column {
                objectName: "CheckIssues.checking"
                anchors.centerIn: parent
                visible: view.issues.state === "checking"
                spacing: 8
                BusyIndicator { anchors.horizontalCenter: parent.horizontalCenter; running: parent.visible }
                Label { text: "Checking\u2026"; anchors.horizontalCenter: parent.horizontalCenter }
            }
            Column {
                objectName: "CheckIssues.clean"
                anchors.centerIn: parent
                width: Math.min(parent.width - 40, 420)
                visible: view.issues.state === "clean"
                spacing: 8
                CheckSymbol {
                    symbol: "checkmark.seal"
                    anchors.horizontalCenter: parent.horizontalCenter
                    font.pixelSize: 36
                    color: "#34a853"
                }
                Label {
                    text: "No issues"
                    anchors.horizontalCenter: parent.horizontalCenter
                    font.bold: true
                    font.pixelSize: 18
                }
                Label {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "Tavik's check has nothing to say about this map: no errors and no warnings."
                    opacity: 0.65
                }
            }
            Column {
                objectName: "CheckIssues.nothingFound"
                anchors.centerIn: parent
                visible: view.issues.state === "nothingFound"
                spacing: 8
                CheckSymbol {
                    symbol: "magnifyingglass"
                    anchors.horizontalCenter: parent.horizontalCenter
                    font.pixelSize: 36
                    opacity: 0.5
                }
                Label {
                    objectName: "CheckIssues.nothingFound.title"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: view.issues.search === "" ? "No Results" : "No Results for \u201c" + view.issues.search + "\u201d"
                    textFormat: Text.PlainText
                    font.bold: true
                    font.pixelSize: 18
                }
                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Check the spelling or try a new search."
                    opacity: 0.65
                }
            }
            ScrollView {
                objectName: "CheckIssues.list"
                anchors.fill: parent
                visible: view.issues.state === "list"
                contentWidth: availableWidth
                ColumnLayout {
                    width: parent.width
                    spacing: 14
                    Item { height: 2 }
                    Repeater {
                        model: view.issues.groups
                        delegate: Rectangle {
                            id: section
                            required property var modelData
                            required property int index
                            objectName: "CheckIssues.section." + modelData.key
                            Layout.fillWidth: true
                            Layout.leftMargin: 16
                            Layout.rightMargin: 16
                            implicitHeight: sectionColumn.implicitHeight + 16
                            radius: 8
                            color: palette.alternateBase
                            ColumnLayout {
                                id: sectionColumn
                                anchors.fill: parent
                                anchors.margins: 8
                                spacing: 2
                                RowLayout {
                                    Layout.fillWidth: true
                                    CheckSymbol {
                                        objectName: section.objectName + ".icon"
                                        symbol: section.modelData.icon
                                    }
                                    Label {
                                        objectName: section.objectName + ".key"
                                        text: section.modelData.key
                                        textFormat: Text.PlainText
                                        font.bold: true
                                    }
                                    Item { Layout.fillWidth: true }
                                    Label {
                                        objectName: section.objectName + ".counts"
                                        text: section.modelData.counts
                                        opacity: 0.65
                                    }
                                }
                                Repeater {
                                    model: section.modelData.rows
                                    delegate: IssueRow {
                                        required property var modelData
                                        required property int index
                                        objectName: "IssueRow." + section.modelData.key + "." + index
                                        Layout.fillWidth: true
                                        issue: modelData
                                        issues: view.issues
                                        groupIndex: section.index
                                        rowIndex: index
                                        onFeetFailed: (model, message) => {
                                            feetAlert.title = model + " can't be moved"
                                            feetAlert.message = message
                                            feetAlert.open()
                                        }
                                    }
                                }
                            }
                        }
                    }
                    Item { height: 2 }
                }
            }
        }
    }

    Dialog {
        id: feetAlert
        objectName: "FeetAlert"
        property string message
        anchors.centerIn: parent
        modal: true
        standardButtons: Dialog.Ok
        Label {
            objectName: "FeetAlert.message"
            text: feetAlert.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }
    }
}
