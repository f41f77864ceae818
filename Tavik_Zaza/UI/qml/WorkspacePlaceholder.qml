// Stands in for a workspace that is still to come: names the mode, nothing more.
import QtQuick
import QtQuick.Controls

Pane {
    property string mode
    readonly property var names: ({ plan: "PlanMode", street: "StreetViewMode", look: "LookMode",
                                    check: "CheckMode", ride: "RideRaceMode" })
    readonly property var titles: ({ plan: "Plan", street: "Street View", look: "Look",
                                     check: "Check", ride: "Ride & Race" })
    objectName: names[mode] || "Workspace." + mode

    Label {
        objectName: "WorkspacePlaceholder.title"
        anchors.centerIn: parent
        text: titles[mode] || mode
        font.pixelSize: 28
        opacity: 0.45
    }
}
