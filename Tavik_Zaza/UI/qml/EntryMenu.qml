// The context menu of one map of the library; which items show depends on
// the kind of map. No item is ever disabled.
import QtQuick
import QtQuick.Controls

Menu {
    id: menu
    objectName: "EntryMenu"
    property string entryID: ""
    property var entries: []

    function show(id, item) {
        entryID = id
        entries = sidebar.menuItems(id)
        popup(item, item.width / 3, item.height / 2)
    }

    Instantiator {
        model: menu.entries
        delegate: MenuItem {
            required property var modelData
            readonly property bool divider: modelData.action === "divider"
            objectName: "EntryMenu." + modelData.action
            text: modelData.title
            enabled: !divider
            height: divider ? 9 : implicitHeight
            contentItem: Item {
                implicitWidth: label.implicitWidth
                implicitHeight: label.implicitHeight
                Rectangle {
                    visible: divider
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    height: 1
                    color: palette.mid
                }
                Label {
                    id: label
                    visible: !divider
                    text: modelData.title
                    color: modelData.destructive ? "#c0392b" : palette.text
                }
            }
            onTriggered: sidebar.perform(menu.entryID, modelData.action)
        }
        onObjectAdded: function(index, object) { menu.insertItem(index, object) }
        onObjectRemoved: function(index, object) { menu.removeItem(object) }
    }
}
