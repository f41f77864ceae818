// One selectable chip of the wizards' country and look grids: a colour tile
// and a title, outlined in the accent colour while chosen.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

AbstractButton {
    id: chip
    property string title
    property color colour
    property color to: colour
    property bool selected: false
    property string help
    implicitHeight: 36
    hoverEnabled: true
    ToolTip.visible: hovered && help !== ""
    ToolTip.text: help
    Accessible.role: Accessible.RadioButton
    Accessible.checked: selected

    background: Rectangle {
        radius: 8
        color: chip.selected ? Qt.rgba(palette.highlight.r, palette.highlight.g, palette.highlight.b, 0.16)
                             : palette.alternateBase
        border.width: chip.selected ? 2 : 1
        border.color: chip.selected ? palette.highlight : Qt.rgba(0, 0, 0, 0.08)
    }
    contentItem: RowLayout {
        spacing: 8
        Rectangle {
            Layout.leftMargin: 6
            width: 24
            height: 24
            radius: 6
            gradient: Gradient {
                GradientStop { position: 0; color: chip.colour }
                GradientStop { position: 1; color: chip.to }
            }
        }
        Label {
            Layout.fillWidth: true
            text: chip.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
