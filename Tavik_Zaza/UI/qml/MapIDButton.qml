// The open map's ID in short; a click copies the whole ID.
import QtQuick
import QtQuick.Controls

Button {
    objectName: "MapIDButton"
    flat: true
    enabled: workspace.hasMapID
    text: "# " + workspace.mapIDLabel
    font.family: "DejaVu Sans Mono"
    property string helpText: workspace.mapIDHelp
    ToolTip.visible: hovered
    ToolTip.text: helpText
    onClicked: workspace.copyMapID()
}
