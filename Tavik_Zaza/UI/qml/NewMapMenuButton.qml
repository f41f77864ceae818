// The "New Map" menu: start a map from a GPX track or from nothing, or open a map file.
import QtQuick
import QtQuick.Controls

ToolButton {
    id: button
    objectName: "NewMapMenu"
    text: "+ New Map"
    property string helpText: "Make a new map, or open a map file"
    ToolTip.visible: hovered
    ToolTip.text: helpText
    onClicked: menu.open()

    Menu {
        id: menu
        objectName: "NewMapMenu.menu"
        y: button.height
        MenuItem { objectName: "NewMapMenu.gpx"; text: "New Map from GPX\u2026"; onTriggered: sidebar.newMapFromGPX() }
        MenuItem { objectName: "NewMapMenu.blank"; text: "New Blank Map\u2026"; onTriggered: sidebar.newBlankMap() }
        MenuSeparator {}
        MenuItem { objectName: "NewMapMenu.open"; text: "Open\u2026"; onTriggered: sidebar.openPanel() }
    }
}
