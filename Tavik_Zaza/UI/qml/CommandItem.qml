// One menu-bar command: its title and shortcut from the studio's commands,
// enabled as they say, bound to its keys.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

MenuItem {
    id: item
    property string key
    readonly property var command: commands.items[key] || ({ title: "", shortcut: "", enabled: false })
    objectName: "Command." + key
    action: Action {
        text: item.command.title
        shortcut: item.command.shortcut
        enabled: item.command.enabled
        onTriggered: commands.perform(item.key)
    }
    contentItem: RowLayout {
        spacing: 24
        Label {
            Layout.fillWidth: true
            text: item.text
            textFormat: Text.PlainText
            opacity: item.enabled ? 1 : 0.45
        }
        Label {
            objectName: "Command." + item.key + ".shortcut"
            text: item.command.shortcut
            opacity: item.enabled ? 0.6 : 0.3
        }
    }
}
