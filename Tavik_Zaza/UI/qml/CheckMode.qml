// The Check workspace: the verdict banner, the tab bar with its "Checking…"
// indicator, and the view of the chosen tab. Its model is made when the
// view comes on screen and goes with it.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Pane {
    id: mode
    objectName: "CheckMode"
    padding: 0
    readonly property var model: checkModes.make(mode)
    readonly property var tabViews: ({ overview: "CheckOverview", review: "CheckReview", issues: "CheckIssues",
                                       budgets: "CheckBudgets", files: "CheckFiles", details: "CheckDetails" })

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        VerdictBanner {
            Layout.fillWidth: true
            model: mode.model
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: palette.mid }

        RowLayout {
            objectName: "CheckMode.tabBar"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            TabBar {
                objectName: "CheckMode.picker"
                Accessible.name: "Section"
                currentIndex: {
                    for (var i = 0; i < mode.model.tabs.length; ++i)
                        if (mode.model.tabs[i].raw === mode.model.tab) return i
                    return 0
                }
                Repeater {
                    model: mode.model.tabs
                    delegate: TabButton {
                        required property var modelData
                        objectName: "CheckMode.tab." + modelData.raw
                        text: modelData.title
                        width: implicitWidth
                        onClicked: mode.model.tab = modelData.raw
                    }
                }
            }
            Item { Layout.fillWidth: true }
            BusyIndicator {
                visible: mode.model.checking
                running: visible
                Layout.preferredWidth: 18
                Layout.preferredHeight: 18
            }
            Label {
                objectName: "CheckMode.checking"
                visible: mode.model.checking
                text: "Checking\u2026"
                opacity: 0.65
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: palette.mid }

        // The tab views come with their own part of the studio; each stands
        // here under its own name until then.
        Pane {
            objectName: mode.tabViews[mode.model.tab] || "CheckMode.view"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Label {
                anchors.centerIn: parent
                text: mode.model.tabs.length ? mode.model.tabs.find(t => t.raw === mode.model.tab).title : ""
                textFormat: Text.PlainText
                font.pixelSize: 24
                opacity: 0.4
            }
        }
    }
}
