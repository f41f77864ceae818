// The new-map-from-GPX sheet: choose or drop a track, see its facts and the
// choices for the map, make it with progress and Stop, and open the result.
// Texts from the file (its name, the track's name) are shown as plain text.
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts

Dialog {
    id: sheet
    modal: true
    width: 1000
    height: 760
    padding: 0
    closePolicy: Popup.NoAutoClose
    onOpened: gpxSheet.appeared()
    onClosed: gpxSheet.disappeared()

    readonly property string phase: gpxSheet.phase
    readonly property bool making: phase === "making"

    Shortcut {
        sequence: "Escape"
        enabled: sheet.visible
        onActivated: sheet.making ? gpxSheet.stop() : gpxSheet.cancel()
    }
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: sheet.visible && !nameField.activeFocus
        onActivated: {
            if (sheet.phase === "options" && gpxSheet.canMake) gpxSheet.make()
            else if (sheet.phase === "failed") gpxSheet.make()
            else if (sheet.phase === "done") gpxSheet.openMap()
        }
    }

    FileDialog {
        id: importer
        objectName: "NewMapFromGPXSheet.importer"
        title: "Choose GPX File"
        nameFilters: ["GPX tracks (*.gpx *.GPX)", "XML files (*.xml)"]
        onAccepted: gpxSheet.load(selectedFile)
    }

    header: ColumnLayout {
        spacing: 4
        Label {
            Layout.topMargin: 16
            Layout.leftMargin: 24
            text: "New Map from GPX"
            font.pixelSize: 20
            font.weight: Font.DemiBold
        }
        Label {
            objectName: "NewMapFromGPXSheet.header"
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: 16
            Layout.fillWidth: true
            text: gpxSheet.header
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            opacity: 0.7
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: Qt.rgba(0, 0, 0, 0.12) }
    }

    contentItem: Item {
        // The drop zone: choose and reading.
        Item {
            id: dropZone
            objectName: "NewMapFromGPXSheet.dropZone"
            anchors.fill: parent
            visible: sheet.phase === "choose" || sheet.phase === "reading"
            property bool targeted: false
            Rectangle {
                anchors.fill: parent
                anchors.margins: 24
                radius: 16
                color: "transparent"
                border.width: 2
                border.color: dropZone.targeted ? palette.highlight : Qt.rgba(0, 0, 0, 0.2)
            }
            DropArea {
                anchors.fill: parent
                onEntered: dropZone.targeted = true
                onExited: dropZone.targeted = false
                onDropped: drop => { dropZone.targeted = false; drop.accepted = gpxSheet.drop(drop.urls) }
            }
            ColumnLayout {
                anchors.centerIn: parent
                spacing: 18
                Label {
                    objectName: "NewMapFromGPXSheet.dropTitle"
                    Layout.alignment: Qt.AlignHCenter
                    text: sheet.phase === "reading" ? "Reading " + gpxSheet.fileName + "\u2026" : "Drop a GPX file here"
                    textFormat: Text.PlainText
                    font.pixelSize: 20
                    font.weight: Font.DemiBold
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.maximumWidth: 520
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    opacity: 0.7
                    text: "A ride or a route from your bike computer or ride app: a loop, out and back, or one way. The map is made on its real roads, with their real heights and what's around them."
                }
                BusyIndicator {
                    Layout.alignment: Qt.AlignHCenter
                    visible: sheet.phase === "reading"
                    running: visible
                }
                Button {
                    objectName: "NewMapFromGPXSheet.choose"
                    Layout.alignment: Qt.AlignHCenter
                    visible: sheet.phase !== "reading"
                    text: "Choose GPX File\u2026"
                    highlighted: true
                    onClicked: importer.open()
                }
                Label {
                    objectName: "NewMapFromGPXSheet.loadError"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.maximumWidth: 560
                    visible: gpxSheet.loadError !== ""
                    text: "\u26A0 " + gpxSheet.loadError
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: "red"
                }
            }
        }

        // The track pane beside the choices: options, making and failed.
        RowLayout {
            anchors.fill: parent
            spacing: 0
            visible: sheet.phase === "options" || sheet.making || sheet.phase === "failed"
            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.margins: 20
                spacing: 12
                Rectangle {
                    objectName: "GPXTrackMap"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    radius: 10
                    color: palette.alternateBase
                    border.color: Qt.rgba(0, 0, 0, 0.1)
                }
                Rectangle {
                    objectName: "GPXProfileChart"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 150
                    radius: 10
                    color: palette.alternateBase
                }
                RowLayout {
                    spacing: 14
                    Repeater {
                        model: gpxSheet.facts
                        Label {
                            objectName: "NewMapFromGPXSheet.fact." + index
                            text: modelData
                            opacity: 0.7
                        }
                    }
                    Item { Layout.fillWidth: true }
                    Button {
                        objectName: "NewMapFromGPXSheet.chooseAnother"
                        text: "Choose Another\u2026"
                        enabled: !sheet.making
                        onClicked: { gpxSheet.startOver(); importer.open() }
                    }
                }
            }
            Rectangle { Layout.fillHeight: true; width: 1; color: Qt.rgba(0, 0, 0, 0.12) }
            ScrollView {
                objectName: "NewMapFromGPXSheet.choices"
                Layout.preferredWidth: 400
                Layout.fillHeight: true
                enabled: !sheet.making
                contentWidth: 360
                ColumnLayout {
                    x: 20
                    width: 360
                    spacing: 22
                    ColumnLayout {
                        Layout.topMargin: 20
                        Layout.fillWidth: true
                        spacing: 8
                        Label { text: "Name"; font.bold: true }
                        TextField {
                            id: nameField
                            objectName: "NewMapFromGPXSheet.name"
                            Layout.fillWidth: true
                            placeholderText: "Box Hill Loop"
                            text: gpxSheet.name
                            onTextEdited: gpxSheet.name = text
                        }
                        Label {
                            objectName: "NewMapFromGPXSheet.nameLine"
                            Layout.fillWidth: true
                            text: (gpxSheet.nameHasProblem ? "\u26A0 " : "") + gpxSheet.nameLine
                            textFormat: Text.PlainText
                            color: gpxSheet.nameHasProblem ? "darkorange" : palette.placeholderText
                            font.pixelSize: 11
                            elide: Text.ElideMiddle
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        Label { text: "The way back to the start"; font.bold: true }
                        Label {
                            Layout.fillWidth: true
                            text: gpxSheet.shapeCaption
                            wrapMode: Text.Wrap
                            opacity: 0.7
                        }
                        Repeater {
                            model: gpxSheet.wayBackRows
                            AbstractButton {
                                objectName: "WayBackRow." + modelData.way
                                Layout.fillWidth: true
                                property bool selected: modelData.selected
                                Accessible.role: Accessible.RadioButton
                                Accessible.checked: selected
                                onClicked: gpxSheet.chooseWayBack(modelData.way)
                                contentItem: RowLayout {
                                    spacing: 8
                                    RadioButton {
                                        checked: modelData.selected
                                        enabled: false
                                        Layout.alignment: Qt.AlignTop
                                    }
                                    ColumnLayout {
                                        spacing: 2
                                        Layout.fillWidth: true
                                        RowLayout {
                                            spacing: 6
                                            Label { text: modelData.title; font.weight: Font.Medium }
                                            Label {
                                                visible: modelData.suggested
                                                text: "Suggested"
                                                font.pixelSize: 10
                                                color: palette.highlight
                                            }
                                        }
                                        Label {
                                            Layout.fillWidth: true
                                            text: modelData.detail
                                            wrapMode: Text.Wrap
                                            opacity: 0.7
                                            font.pixelSize: 11
                                        }
                                        Label {
                                            objectName: "WayBackRow." + modelData.way + ".note"
                                            Layout.fillWidth: true
                                            visible: modelData.showNote
                                            text: modelData.note
                                            textFormat: Text.PlainText
                                            wrapMode: Text.Wrap
                                            font.pixelSize: 11
                                            color: modelData.warning ? "darkorange" : palette.placeholderText
                                        }
                                    }
                                }
                            }
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        Label { text: "Heights"; font.bold: true }
                        RowLayout {
                            enabled: gpxSheet.hasHeights
                            Button {
                                objectName: "NewMapFromGPXSheet.heights.terrain"
                                text: "From the terrain"
                                checkable: true
                                checked: gpxSheet.heights === "terrain"
                                onClicked: gpxSheet.heights = "terrain"
                            }
                            Button {
                                objectName: "NewMapFromGPXSheet.heights.gpx"
                                text: "From the GPX file"
                                checkable: true
                                checked: gpxSheet.heights === "gpx"
                                onClicked: gpxSheet.heights = "gpx"
                            }
                        }
                        Label {
                            Layout.fillWidth: true
                            text: gpxSheet.heightsCaption
                            wrapMode: Text.Wrap
                            opacity: 0.7
                        }
                        Label {
                            visible: !gpxSheet.hasHeights
                            text: "This file has no heights of its own."
                            opacity: 0.7
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        Label { text: "OpenStreetMap"; font.bold: true }
                        Repeater {
                            model: gpxSheet.layers
                            Switch {
                                objectName: "NewMapFromGPXSheet.layer." + modelData.id
                                text: modelData.title
                                checked: modelData.on
                                ToolTip.visible: hovered
                                ToolTip.text: modelData.help
                                onToggled: gpxSheet.setLayer(modelData.id, checked)
                            }
                        }
                        Switch {
                            objectName: "NewMapFromGPXSheet.nameRoads"
                            text: "Road names"
                            checked: gpxSheet.nameRoads
                            ToolTip.visible: hovered
                            ToolTip.text: "Climbs and sprints are named after their roads, and the ride shows the street you're on."
                            onToggled: gpxSheet.nameRoads = checked
                        }
                        Label {
                            Layout.fillWidth: true
                            wrapMode: Text.Wrap
                            opacity: 0.7
                            text: "Map data \u00A9 OpenStreetMap contributors. Zaza made with it carry its licence (ODbL)."
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.bottomMargin: 20
                        spacing: 8
                        Label { text: "Look"; font.bold: true }
                        GridLayout {
                            Layout.fillWidth: true
                            columns: 2
                            rowSpacing: 8
                            columnSpacing: 8
                            Repeater {
                                model: gpxSheet.looks
                                PickChip {
                                    objectName: "LookChip." + modelData.id
                                    Layout.fillWidth: true
                                    title: modelData.title
                                    colour: modelData.colour
                                    to: modelData.to
                                    help: modelData.help
                                    selected: gpxSheet.look === modelData.id
                                    onClicked: gpxSheet.chooseLook(modelData.id)
                                }
                            }
                        }
                        RowLayout {
                            Label { text: "Time of day" }
                            ComboBox {
                                objectName: "NewMapFromGPXSheet.time"
                                model: gpxSheet.times
                                textRole: "title"
                                valueRole: "id"
                                currentIndex: gpxSheet.times.findIndex(t => t.id === gpxSheet.time)
                                onActivated: gpxSheet.time = currentValue
                            }
                        }
                    }
                }
            }
        }

        // The made view: done.
        ColumnLayout {
            anchors.centerIn: parent
            visible: sheet.phase === "done"
            spacing: 16
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: "\u2714"
                color: "green"
                font.pixelSize: 48
            }
            Label {
                objectName: "NewMapFromGPXSheet.doneTitle"
                Layout.alignment: Qt.AlignHCenter
                text: gpxSheet.doneTitle
                textFormat: Text.PlainText
                font.pixelSize: 20
                font.weight: Font.DemiBold
            }
            Repeater {
                model: gpxSheet.notes
                Label {
                    Layout.maximumWidth: 560
                    text: "\u24D8 " + modelData
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    opacity: 0.7
                }
            }
        }
    }

    footer: ColumnLayout {
        spacing: 0
        Rectangle { Layout.fillWidth: true; height: 1; color: Qt.rgba(0, 0, 0, 0.12) }
        RowLayout {
            Layout.margins: 14
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            spacing: 12
            ProgressBar {
                objectName: "NewMapFromGPXSheet.progress"
                visible: sheet.making
                Layout.preferredWidth: 260
                from: 0
                to: 1
                value: gpxSheet.progress
            }
            Label {
                objectName: "NewMapFromGPXSheet.status"
                Layout.fillWidth: true
                visible: sheet.phase === "options" || sheet.making || sheet.phase === "failed"
                text: sheet.making ? gpxSheet.step
                      : sheet.phase === "failed" ? "\u26A0 " + gpxSheet.failure
                      : (gpxSheet.statusIsBlocker ? "\u26A0 " : "") + gpxSheet.status
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: sheet.phase === "failed" ? 3 : 2
                elide: Text.ElideRight
                color: sheet.phase === "failed" ? "red"
                       : (!sheet.making && gpxSheet.statusIsBlocker) ? "darkorange" : palette.placeholderText
            }
            Item {
                Layout.fillWidth: true
                visible: !(sheet.phase === "options" || sheet.making || sheet.phase === "failed")
            }
            Button {
                objectName: "NewMapFromGPXSheet.cancel"
                visible: sheet.phase !== "making" && sheet.phase !== "done"
                text: "Cancel"
                onClicked: gpxSheet.cancel()
            }
            Button {
                objectName: "NewMapFromGPXSheet.make"
                visible: sheet.phase === "options"
                text: "Make Map"
                highlighted: true
                enabled: gpxSheet.canMake
                onClicked: gpxSheet.make()
            }
            Button {
                objectName: "NewMapFromGPXSheet.stop"
                visible: sheet.making
                text: "Stop"
                onClicked: gpxSheet.stop()
            }
            Button {
                objectName: "NewMapFromGPXSheet.tryAgain"
                visible: sheet.phase === "failed"
                text: "Try Again"
                highlighted: true
                onClicked: gpxSheet.make()
            }
            Button {
                objectName: "NewMapFromGPXSheet.open"
                visible: sheet.phase === "done"
                text: "Open Map"
                highlighted: true
                onClicked: gpxSheet.openMap()
            }
        }
    }
}
