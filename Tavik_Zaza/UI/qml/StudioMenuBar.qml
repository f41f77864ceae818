// The studio's menu bar: File with the map commands, Edit with undo and
// redo and the settings, View with the five workspaces.
import QtQuick
import QtQuick.Controls

MenuBar {
    objectName: "StudioMenuBar"

    Menu {
        objectName: "StudioMenuBar.file"
        title: "&File"
        width: 300
        CommandItem { key: "newFromGPX" }
        CommandItem { key: "newBlank" }
        MenuSeparator {}
        CommandItem { key: "open" }
        Menu {
            id: recentMenu
            objectName: "StudioMenuBar.recent"
            title: "Open Recent"
            enabled: commands.items.openRecent ? commands.items.openRecent.enabled : false
            Instantiator {
                model: commands.recent
                delegate: MenuItem {
                    required property string modelData
                    required property int index
                    objectName: "StudioMenuBar.recent." + index
                    text: modelData
                    onTriggered: commands.openRecent(index)
                }
                onObjectAdded: function(index, object) { recentMenu.insertItem(index, object) }
                onObjectRemoved: function(index, object) { recentMenu.removeItem(object) }
            }
        }
        MenuSeparator {}
        CommandItem { key: "close" }
        CommandItem { key: "save" }
        CommandItem { key: "duplicate" }
        CommandItem { key: "rename" }
        CommandItem { key: "revert" }
        CommandItem { key: "reload" }
        MenuSeparator {}
        CommandItem { key: "exportMap" }
        CommandItem { key: "reveal" }
        MenuSeparator {}
        CommandItem { key: "moveToTrash" }
    }
    Menu {
        objectName: "StudioMenuBar.edit"
        title: "&Edit"
        width: 260
        CommandItem { key: "undo" }
        CommandItem { key: "redo" }
        MenuSeparator {}
        CommandItem { key: "settings" }
    }
    Menu {
        objectName: "StudioMenuBar.view"
        title: "&View"
        width: 220
        CommandItem { key: "mode.plan" }
        CommandItem { key: "mode.street" }
        CommandItem { key: "mode.look" }
        CommandItem { key: "mode.check" }
        CommandItem { key: "mode.ride" }
        MenuSeparator {}
    }
}
