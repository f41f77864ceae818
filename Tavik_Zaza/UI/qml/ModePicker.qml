// Switches the workspace mode: one segment a mode, in order.
import QtQuick
import QtQuick.Controls

Row {
    objectName: "ModePicker"
    spacing: 0

    ButtonGroup { id: group }

    Repeater {
        model: workspace.modes
        delegate: Button {
            required property var modelData
            objectName: "ModePicker." + modelData.raw
            text: modelData.title.replace("&", "&&")  // a single & would mark a shortcut letter
            checkable: true
            checked: studio.mode === modelData.raw
            ButtonGroup.group: group
            property string helpText: modelData.help
            ToolTip.visible: hovered
            ToolTip.text: helpText
            ToolTip.delay: 700
            onClicked: studio.mode = modelData.raw
        }
    }
}
