// The narrow panel beside a live test ride: the 3-D view's frame rate, the
// ride's speed and power, skipping ahead, the ride's numbers and the end.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Pane {
    id: panel
    objectName: "RideInspector"
    width: 290
    implicitWidth: 290
    property var ride: inspector
    readonly property var tones: ({ red: "#d93025", orange: "#e8710a", green: "#34a853", secondary: palette.windowText })

    component Heading: Label {
        font.bold: true
        font.pixelSize: 12
        opacity: 0.7
        Layout.topMargin: 6
    }
    component Row2: RowLayout {
        property string label
        property string value
        Layout.fillWidth: true
        Label { text: parent.label; Layout.fillWidth: true }
        Label { text: parent.value; font.family: "monospace"; opacity: 0.8 }
    }

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: parent.width
            spacing: 6

            Label {
                objectName: "RideInspector.ridingName"
                text: panel.ride.ridingName
                textFormat: Text.PlainText
                font.bold: true
                font.pixelSize: 15
            }
            Label {
                objectName: "RideInspector.routeName"
                text: "Test ride \u00B7 " + panel.ride.routeName
                textFormat: Text.PlainText
                opacity: 0.65
            }
            Label {
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                font.pixelSize: 11
                opacity: 0.55
                text: "The map as it was when the ride started. Edits come in on the next ride."
            }

            Heading { text: "3D view" }
            Label {
                objectName: "RideInspector.building"
                visible: !panel.ride.hasMeter
                text: "\u231B Building the world\u2026"
                opacity: 0.65
            }
            RowLayout {
                objectName: "RideInspector.meter"
                visible: panel.ride.hasMeter
                spacing: 6
                property string helpText: "Frames drawn in the last second, the average time between them, and the longest gap"
                Label {
                    objectName: "RideInspector.fps"
                    text: panel.ride.fps
                    font.pixelSize: 34
                    font.weight: Font.DemiBold
                    color: panel.tones[panel.ride.fpsTone]
                }
                Label { text: "fps"; opacity: 0.65 }
                Item { Layout.fillWidth: true }
                ColumnLayout {
                    spacing: 1
                    Label { text: panel.ride.meanText; Layout.alignment: Qt.AlignRight }
                    Label {
                        objectName: "RideInspector.worst"
                        text: panel.ride.worstText
                        Layout.alignment: Qt.AlignRight
                        color: panel.tones[panel.ride.worstTone]
                        opacity: panel.ride.worstTone === "secondary" ? 0.65 : 1
                    }
                }
            }
            Row2 {
                objectName: "RideInspector.soFar"
                visible: panel.ride.soFar !== ""
                label: "So far"
                value: panel.ride.soFar
            }
            Switch {
                objectName: "RideInspector.statistics"
                text: "Scene statistics"
                checked: panel.ride.showsStatistics
                onToggled: panel.ride.showsStatistics = checked
                ToolTip.visible: hovered
                ToolTip.text: "The scene's own counters over the 3D view: frame time, draw calls, triangles"
            }

            Heading { text: "Speed" }
            RowLayout {
                objectName: "RideInspector.speed"
                spacing: 0
                Repeater {
                    model: panel.ride.speeds
                    delegate: Button {
                        required property var modelData
                        objectName: "RideInspector.speed." + modelData.value
                        text: modelData.label
                        checkable: true
                        checked: panel.ride.speed === modelData.value
                        onClicked: panel.ride.speed = modelData.value
                    }
                }
            }
            RowLayout {
                Button {
                    objectName: "RideInspector.skip500"
                    text: "Skip 500 m"
                    onClicked: panel.ride.skip(500)
                }
                Button {
                    objectName: "RideInspector.skip2000"
                    text: "Skip 2 km"
                    onClicked: panel.ride.skip(2000)
                }
            }

            Heading { text: "Power" }
            Row2 {
                objectName: "RideInspector.trainer"
                visible: panel.ride.trainer
                label: "Trainer"
                value: panel.ride.trainerName
            }
            RowLayout {
                objectName: "RideInspector.steady"
                visible: !panel.ride.trainer && panel.ride.style === "steady"
                Label { text: "Steady"; Layout.fillWidth: true }
                Button {
                    objectName: "RideInspector.minus"
                    text: "\u2212"
                    onClicked: panel.ride.lessWatts()
                    ToolTip.visible: hovered
                    ToolTip.text: "10 W less (\u2193)"
                }
                Label {
                    objectName: "RideInspector.watts"
                    text: panel.ride.wattsText
                    font.family: "monospace"
                    Layout.minimumWidth: 56
                    horizontalAlignment: Text.AlignHCenter
                }
                Button {
                    objectName: "RideInspector.plus"
                    text: "+"
                    onClicked: panel.ride.moreWatts()
                    ToolTip.visible: hovered
                    ToolTip.text: "10 W more (\u2191)"
                }
            }
            Label {
                visible: !panel.ride.trainer && panel.ride.style === "steady"
                text: "\u2191 and \u2193 change it by 10 W."
                opacity: 0.65
            }
            Row2 {
                objectName: "RideInspector.autopilot"
                visible: !panel.ride.trainer && panel.ride.style !== "steady"
                label: "Autopilot"
                value: panel.ride.thresholdText
            }
            RowLayout {
                objectName: "RideInspector.harderEasier"
                visible: panel.ride.trainer || panel.ride.style !== "steady"
                property string helpText: "Tavik's own Harder and Easier (\u2191 and \u2193)"
                Button {
                    objectName: "RideInspector.easier"
                    text: "\u2212 Easier"
                    onClicked: panel.ride.easier()
                }
                Item { Layout.fillWidth: true }
                Button {
                    objectName: "RideInspector.harder"
                    text: "+ Harder"
                    onClicked: panel.ride.harder()
                }
            }
            RowLayout {
                Label { text: "Rider"; Layout.fillWidth: true }
                ComboBox {
                    objectName: "RideInspector.rider"
                    enabled: !panel.ride.trainer
                    model: [ { raw: "autopilot", title: "Autopilot" }, { raw: "steady", title: "Steady watts" } ]
                    textRole: "title"
                    currentIndex: panel.ride.style === "steady" ? 1 : 0
                    onActivated: function(index) { panel.ride.style = model[index].raw }
                }
            }

            Heading { text: "Riding" }
            Repeater {
                model: panel.ride.numbers
                delegate: Row2 {
                    required property var modelData
                    objectName: "RideInspector.number." + modelData.label
                    label: modelData.label
                    value: modelData.value
                }
            }

            Button {
                objectName: "RideInspector.end"
                Layout.fillWidth: true
                Layout.topMargin: 10
                text: "\u25A0 End Test Ride"
                palette.button: "#d93025"
                palette.buttonText: "white"
                property string helpText: "End the ride without saving it (Ctrl+.)"
                ToolTip.visible: hovered
                ToolTip.text: helpText
                onClicked: panel.ride.end()
            }
        }
    }
}
