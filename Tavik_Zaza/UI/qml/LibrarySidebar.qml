// The library as one list in sections: My Zaza, Tavik's Zaza, Examples and
// Opened Files. Selecting a row opens its map in the current workspace; a
// right click shows the map's entry menu.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Pane {
    id: pane
    objectName: "LibrarySidebar"
    padding: 0

    function openMenu(entryID, item) { entryMenu.show(entryID, item) }

    ListView {
        id: list
        objectName: "LibrarySidebar.list"
        anchors.fill: parent
        clip: true
        model: sidebar
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        delegate: Loader {
            width: ListView.view.width
            required property string rowKind
            required property string title
            required property string secondLine
            required property string help
            required property bool dot
            required property string entryID
            required property string symbol
            sourceComponent: rowKind === "header" ? header : rowKind === "hint" ? hint : entryRow

            Component {
                id: header
                Label {
                    objectName: "LibrarySidebar.header." + title
                    text: title
                    textFormat: Text.PlainText
                    font.bold: true
                    font.pixelSize: 12
                    opacity: 0.7
                    topPadding: 12
                    bottomPadding: 4
                    leftPadding: 12
                }
            }
            Component {
                id: hint
                Label {
                    objectName: "LibrarySidebar.hint"
                    text: title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    opacity: 0.6
                    leftPadding: 12
                    rightPadding: 12
                    bottomPadding: 6
                }
            }
            Component {
                id: entryRow
                ItemDelegate {
                    id: row
                    objectName: "LibrarySidebar.row." + entryID
                    property string helpText: help
                    property bool selected: sidebar.selection === entryID
                    highlighted: selected
                    implicitHeight: Math.max(26, content.implicitHeight + 8)
                    ToolTip.visible: hovered && helpText !== ""
                    ToolTip.text: helpText
                    ToolTip.delay: 700
                    onClicked: sidebar.select(entryID)
                    TapHandler {
                        acceptedButtons: Qt.RightButton
                        onTapped: pane.openMenu(entryID, row)
                    }
                    contentItem: RowLayout {
                        id: content
                        spacing: 6
                        // Glyphs of the bundled font stand in for the kind's icon.
                        Label {
                            text: ({ "map": "\u25A4", "applications-internet": "\u25CD",
                                     "package-x-generic": "\u25A3", "folder": "\u25AD",
                                     "text-x-generic": "\u25AF" })[symbol] || ""
                            opacity: 0.6
                        }
                        ColumnLayout {
                            spacing: 0
                            Layout.fillWidth: true
                            Label {
                                Layout.fillWidth: true
                                text: title
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                            Label {
                                objectName: "LibrarySidebar.folder." + entryID
                                Layout.fillWidth: true
                                visible: secondLine !== ""
                                text: secondLine
                                textFormat: Text.PlainText
                                elide: Text.ElideMiddle
                                font.pixelSize: 11
                                opacity: 0.6
                            }
                        }
                        Rectangle {
                            objectName: "LibrarySidebar.dot." + entryID
                            visible: dot
                            width: 6
                            height: 6
                            radius: 3
                            color: palette.mid
                            property string helpText: "Changes not yet saved"
                        }
                    }
                }
            }
        }
    }

    EntryMenu { id: entryMenu }
}
