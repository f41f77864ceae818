// Asks for a map's new name; the field opens holding its current name.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Dialog {
    id: alert
    objectName: "RenameAlert"
    title: "Rename Map"
    modal: true
    visible: studio.renaming
    onClosed: if (studio.renaming) studio.cancelRename()

    Connections {
        target: studio
        function onRenamingNameChanged() { field.text = studio.renamingName }
    }

    ColumnLayout {
        width: parent.width
        spacing: 10
        TextField {
            id: field
            objectName: "RenameAlert.name"
            Layout.fillWidth: true
            placeholderText: "Name"
            text: studio.renamingName
            focus: true
            onAccepted: studio.renameTo(text)
        }
        Label {
            Layout.fillWidth: true
            text: "The name riders see, 2\u201340 characters. The map's folder is renamed to match."
            wrapMode: Text.Wrap
            opacity: 0.7
        }
    }
    footer: DialogButtonBox {
        Button {
            objectName: "RenameAlert.rename"
            text: "Rename"
            highlighted: true
            onClicked: studio.renameTo(field.text)
        }
        Button {
            objectName: "RenameAlert.cancel"
            text: "Cancel"
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            onClicked: studio.cancelRename()
        }
    }
}
