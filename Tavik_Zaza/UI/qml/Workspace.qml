// The open map's workspace: the view of the current mode, made anew when the
// mode changes. The workspaces that come later show a placeholder naming
// their mode.
import QtQuick
import QtQuick.Controls

Item {
    id: frame
    objectName: "Workspace"

    Repeater {
        model: [studio.mode]
        delegate: Loader {
            required property string modelData
            anchors.fill: frame
            sourceComponent: modelData === "check" ? checkMode : placeholder
            property string mode: modelData
        }
    }
    Component {
        id: checkMode
        CheckMode {}
    }
    Component {
        id: placeholder
        WorkspacePlaceholder { mode: parent ? parent.mode : "" }
    }
}
