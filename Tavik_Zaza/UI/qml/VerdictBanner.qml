// The verdict of the map's check: a spinner while the first analysis runs,
// then the seal, headline and summary, the problem lines and note chips that
// lead to their tab, and the gallery box.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TavikZaza

Rectangle {
    id: banner
    objectName: "VerdictBanner"
    property var model
    readonly property color levelColour: !model.hasVerdict ? "#8e8e93" : (model.ready ? "#34a853" : "#d93025")
    readonly property var glyphs: ({ "xmark.octagon.fill": "\u2716", "checkmark.seal.fill": "\u2714",
                                     "text.badge.xmark": "\u270E", "textformat": "Aa",
                                     "exclamationmark.triangle": "\u26A0", "photo.on.rectangle": "\u25A3",
                                     "globe.europe.africa": "\u25CE", "signature": "\u270D", "seal": "\u25CB" })
    function glyph(symbol) { return glyphs[symbol] || "\u2022" }

    implicitHeight: content.implicitHeight + 32
    color: Qt.rgba(levelColour.r, levelColour.g, levelColour.b, 0.07)

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 16
        spacing: 14

        Item {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            Layout.alignment: Qt.AlignTop
            BusyIndicator {
                objectName: "VerdictBanner.spinner"
                anchors.centerIn: parent
                visible: !banner.model.hasVerdict
                running: visible
            }
            Label {
                objectName: "VerdictBanner.seal"
                anchors.centerIn: parent
                visible: banner.model.hasVerdict
                text: banner.model.ready ? "\u2714" : "\u2716"
                color: banner.levelColour
                font.pixelSize: 34
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            spacing: banner.model.hasVerdict ? 6 : 4

            Label {
                objectName: "VerdictBanner.headline"
                Layout.fillWidth: true
                text: banner.model.hasVerdict ? banner.model.headline : "Checking " + banner.model.mapName + "\u2026"
                textFormat: Text.PlainText
                font.pixelSize: 20
                font.bold: true
                wrapMode: Text.Wrap
            }
            Label {
                objectName: "VerdictBanner.summary"
                Layout.fillWidth: true
                text: banner.model.hasVerdict ? banner.model.summary
                                              : "Every file, the routes as phones ride them, the text and the pictures."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                opacity: 0.65
            }
            ColumnLayout {
                objectName: "VerdictBanner.problems"
                visible: banner.model.hasVerdict && banner.model.problems.length > 0
                spacing: 3
                Repeater {
                    model: banner.model.hasVerdict ? banner.model.problems : []
                    delegate: Button {
                        required property var modelData
                        required property int index
                        objectName: "VerdictBanner.problem." + index
                        flat: true
                        padding: 0
                        property string helpText: modelData.help
                        ToolTip.visible: hovered && helpText !== ""
                        ToolTip.text: helpText
                        contentItem: Label {
                            text: banner.glyph(modelData.symbol) + "  " + modelData.text
                            textFormat: Text.PlainText
                            color: "#d93025"
                            font.weight: Font.Medium
                        }
                        background: null
                        onClicked: banner.model.showProblem(index)
                    }
                }
            }
            FlowRow {
                objectName: "VerdictBanner.notes"
                Layout.fillWidth: true
                spacing: 6
                visible: banner.model.hasVerdict
                Repeater {
                    model: banner.model.hasVerdict ? banner.model.notes : []
                    delegate: Button {
                        required property var modelData
                        required property int index
                        objectName: "VerdictBanner.note." + index
                        flat: true
                        leftPadding: 8
                        rightPadding: 8
                        topPadding: 4
                        bottomPadding: 4
                        property string helpText: modelData.help
                        ToolTip.visible: hovered && helpText !== ""
                        ToolTip.text: helpText
                        contentItem: Label {
                            text: banner.glyph(modelData.symbol) + " " + modelData.text
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                        }
                        background: Rectangle {
                            radius: height / 2
                            color: Qt.rgba(0.5, 0.5, 0.5, 0.12)
                        }
                        onClicked: banner.model.showNote(index)
                    }
                }
            }
        }

        Item { Layout.minimumWidth: 12; Layout.preferredWidth: 12 }

        Rectangle {
            objectName: "VerdictBanner.gallery"
            visible: banner.model.hasVerdict
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 250
            Layout.preferredHeight: galleryColumn.implicitHeight + 20
            radius: 8
            color: palette.alternateBase
            property string helpText: "The Map gallery lists maps with a route of 5 km or more that pass the check, once a maintainer or a curator has ridden and signed them."
            HoverHandler { id: galleryHover }
            ToolTip.visible: galleryHover.hovered
            ToolTip.text: helpText
            ColumnLayout {
                id: galleryColumn
                anchors.fill: parent
                anchors.margins: 10
                spacing: 4
                Label {
                    objectName: "VerdictBanner.galleryTitle"
                    text: banner.model.galleryReady ? "\u2795 Gallery: meets the rules" : "\u25A4 Gallery: not yet"
                    color: banner.model.galleryReady ? "#34a853" : "#e8710a"
                    font.weight: Font.DemiBold
                }
                Label {
                    objectName: "VerdictBanner.galleryText"
                    Layout.fillWidth: true
                    text: banner.model.gallery
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 11
                    opacity: 0.65
                }
            }
        }
    }
}
