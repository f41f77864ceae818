// What the detail column shows with no map open: the studio's greeting, the
// three start cards, the recent maps and the studio's own maps, each card
// with its picture.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TavikZaza

ScrollView {
    id: page
    objectName: "WelcomeView"
    contentWidth: availableWidth
    ScrollBar.vertical.policy: ScrollBar.AlwaysOn

    readonly property color accent: palette.highlight
    readonly property int blockWidth: Math.min(1000, availableWidth - 80)

    ColumnLayout {
        id: block
        x: Math.max(40, (page.availableWidth - page.blockWidth) / 2)
        y: 36
        width: page.blockWidth
        spacing: 32

        RowLayout {
            objectName: "WelcomeView.header"
            spacing: 18
            Rectangle {
                objectName: "WelcomeIcon"
                Layout.preferredWidth: 84
                Layout.preferredHeight: 84
                radius: 18
                gradient: Gradient {
                    GradientStop { position: 0; color: "#5fb15a" }
                    GradientStop { position: 1; color: "#2f7a9c" }
                }
                Label {
                    anchors.centerIn: parent
                    text: "TZ"
                    color: "white"
                    font.pixelSize: 32
                    font.bold: true
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Label { text: "Tavik Zaza"; font.pixelSize: 30; font.bold: true }
                Label {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    opacity: 0.65
                    font.pixelSize: 16
                    text: "Make maps for Tavik from a ride you've recorded, change any map, test riders' maps, and race your friends on them."
                }
            }
        }

        RowLayout {
            objectName: "WelcomeView.start"
            Layout.fillWidth: true
            spacing: 16
            Repeater {
                model: welcome.startCards
                delegate: StartCard {
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    card: modelData
                    accent: page.accent
                    onClicked: welcome.start(modelData.raw)
                }
            }
        }

        Repeater {
            model: welcome.sections
            delegate: ColumnLayout {
                required property var modelData
                required property int index
                objectName: "WelcomeView.section." + index
                Layout.fillWidth: true
                spacing: 12
                Label {
                    objectName: "WelcomeView.section." + index + ".title"
                    text: modelData.title
                    font.pixelSize: 20
                    font.weight: Font.DemiBold
                }
                Grid {
                    id: grid
                    Layout.fillWidth: true
                    // As many columns of 180 to 240 points as fit.
                    columns: Math.max(1, Math.floor((block.width + 16) / (180 + 16)))
                    columnSpacing: 16
                    rowSpacing: 16
                    readonly property real cellWidth: Math.min(240, (block.width - columnSpacing * (columns - 1)) / columns)
                    Repeater {
                        model: modelData.entries
                        delegate: LibraryMapCard {
                            required property var modelData
                            width: grid.cellWidth
                            entry: modelData
                            accent: page.accent
                            menu: cardMenu
                        }
                    }
                }
            }
        }
        Item { Layout.preferredHeight: 4 }
    }

    EntryMenu { id: cardMenu }
}
