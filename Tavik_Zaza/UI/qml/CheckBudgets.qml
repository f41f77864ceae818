// The Budgets tab: every size and count of the map against its limit, and a
// red headline naming the hard limits crossed.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

ScrollView {
    id: view
    objectName: "CheckBudgets"
    property var model
    readonly property var budgets: checkViews.budgets(view, model)
    contentWidth: availableWidth
    ScrollBar.vertical.policy: ScrollBar.AlwaysOn

    Item {
        width: view.availableWidth
        implicitHeight: column.implicitHeight + 32

        ColumnLayout {
            id: column
            x: Math.max(16, (parent.width - width) / 2)
            y: 16
            width: Math.min(900, parent.width - 32)
            spacing: 14

            Label {
                Layout.fillWidth: true
                text: "Tavik refuses a map over any of these limits. Stay well inside them for a map that's smooth on a phone: Tavik draws less on smaller devices, but a lighter map loads faster everywhere."
                wrapMode: Text.Wrap
                opacity: 0.65
            }
            RowLayout {
                objectName: "CheckBudgets.measuring"
                visible: view.budgets.measuring
                BusyIndicator { running: parent.visible; Layout.preferredWidth: 18; Layout.preferredHeight: 18 }
                Label { text: "Measuring the map\u2026"; opacity: 0.65 }
            }
            RowLayout {
                visible: !view.budgets.measuring && view.budgets.headline !== ""
                CheckSymbol { symbol: "xmark.octagon.fill"; color: "#d93025"; font.bold: true }
                Label {
                    objectName: "CheckBudgets.headline"
                    Layout.fillWidth: true
                    text: view.budgets.headline
                    textFormat: Text.PlainText
                    color: "#d93025"
                    font.bold: true
                    wrapMode: Text.Wrap
                }
            }
            Rectangle {
                objectName: "CheckBudgets.card"
                visible: !view.budgets.measuring
                Layout.fillWidth: true
                implicitHeight: rows.implicitHeight
                radius: 10
                color: palette.alternateBase
                ColumnLayout {
                    id: rows
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: 14
                    anchors.rightMargin: 14
                    spacing: 0
                    Repeater {
                        model: view.budgets.rows
                        delegate: ColumnLayout {
                            required property var modelData
                            required property int index
                            Layout.fillWidth: true
                            spacing: 0
                            BudgetBar {
                                objectName: "BudgetBar." + modelData.title
                                Layout.fillWidth: true
                                row: modelData
                            }
                            Rectangle {
                                objectName: "BudgetBar." + modelData.title + ".divider"
                                visible: index < view.budgets.rows.length - 1
                                Layout.fillWidth: true
                                height: 1
                                color: palette.mid
                            }
                        }
                    }
                }
            }
        }
    }
}
