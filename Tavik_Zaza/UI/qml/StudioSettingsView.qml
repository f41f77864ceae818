// The settings form: the author's name, the signing key (make, copy, export,
// import, delete) and where the library lives.
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts

ScrollView {
    id: view
    objectName: "StudioSettingsView"
    contentWidth: availableWidth

    component SectionBox: GroupBox {
        Layout.fillWidth: true
        property string footer
        label: Label {
            text: parent.title
            font.bold: true
            padding: 4
        }
    }
    component Footer: Label {
        Layout.fillWidth: true
        Layout.leftMargin: 4
        wrapMode: Text.Wrap
        font.pixelSize: 11
        opacity: 0.6
    }

    ColumnLayout {
        width: view.availableWidth - 32
        x: 16
        y: 16
        spacing: 8

        SectionBox {
            title: "Author"
            ColumnLayout {
                anchors.fill: parent
                RowLayout {
                    Label { text: "Your name"; Layout.fillWidth: true }
                    TextField {
                        objectName: "StudioSettingsView.name"
                        Layout.maximumWidth: 220
                        Layout.preferredWidth: 220
                        placeholderText: "Ash"
                        horizontalAlignment: TextInput.AlignRight
                        text: settings.name
                        onTextEdited: settings.name = text
                    }
                }
                Label {
                    objectName: "StudioSettingsView.nameProblem"
                    visible: settings.nameProblem !== ""
                    text: "\u26A0 " + settings.nameProblem
                    textFormat: Text.PlainText
                    color: "#e8710a"
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
        }
        Footer { text: "New maps are made with this name as their author: 2\u201316 characters, a rider-style name. Change a map's own in Check \u203A Details." }

        SectionBox {
            title: "Signing Key"
            ColumnLayout {
                anchors.fill: parent
                spacing: 8
                Label {
                    objectName: "StudioSettingsView.noKey"
                    visible: !settings.hasKey
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    opacity: 0.65
                    text: "You haven't got a signing key yet. Make one to sign your maps, so riders see them as yours."
                }
                RowLayout {
                    visible: !settings.hasKey
                    Button {
                        objectName: "StudioSettingsView.make"
                        text: "Make My Key"
                        highlighted: true
                        onClicked: settings.make()
                    }
                    Button {
                        objectName: "StudioSettingsView.importFirst"
                        text: "Import Key File\u2026"
                        ToolTip.visible: hovered
                        ToolTip.text: "Use a key made by `tavik map keygen`"
                        onClicked: settings.startImport()
                    }
                }
                RowLayout {
                    visible: settings.hasKey
                    spacing: 8
                    Label { text: "Your key"; Layout.fillWidth: true }
                    Label {
                        objectName: "StudioSettingsView.shortName"
                        text: settings.shortName
                        font.family: "monospace"
                    }
                }
                RowLayout {
                    visible: settings.hasKey
                    spacing: 6
                    Label { text: "Public key"; Layout.fillWidth: true; Layout.alignment: Qt.AlignTop }
                    TextEdit {
                        objectName: "StudioSettingsView.publicKey"
                        Layout.maximumWidth: 300
                        Layout.preferredWidth: 300
                        text: settings.publicKey
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.WrapAnywhere
                        font.family: "monospace"
                        font.pixelSize: 11
                        color: palette.text
                    }
                    ToolButton {
                        objectName: "StudioSettingsView.copy"
                        text: "Copy"
                        Layout.alignment: Qt.AlignTop
                        ToolTip.visible: hovered
                        ToolTip.text: "Copy the public key"
                        onClicked: settings.copyPublicKey()
                    }
                }
                RowLayout {
                    visible: settings.hasKey
                    Button {
                        objectName: "StudioSettingsView.export"
                        text: "Export Key File\u2026"
                        ToolTip.visible: hovered
                        ToolTip.text: "Save the key as a file for `tavik map sign --key`, or to keep a copy somewhere safe"
                        onClicked: settings.startExport()
                    }
                    Button {
                        objectName: "StudioSettingsView.import"
                        text: "Import Key File\u2026"
                        ToolTip.visible: hovered
                        ToolTip.text: "Use a key made by `tavik map keygen` instead of this one"
                        onClicked: settings.startImport()
                    }
                    Item { Layout.fillWidth: true }
                    Button {
                        objectName: "StudioSettingsView.delete"
                        text: "Delete Key\u2026"
                        palette.buttonText: "#d93025"
                        onClicked: settings.askDelete()
                    }
                }
                Label {
                    objectName: "StudioSettingsView.problem"
                    visible: settings.problem !== ""
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    color: "#d93025"
                    text: "\u26A0 " + settings.problem
                }
            }
        }
        Footer {
            objectName: "StudioSettingsView.keyFooter"
            text: settings.keyFooter
        }

        SectionBox {
            title: "Library"
            RowLayout {
                anchors.fill: parent
                Label { text: "Your maps" }
                Label {
                    objectName: "StudioSettingsView.libraryPath"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignRight
                    text: settings.libraryPath
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    opacity: 0.65
                }
                Button {
                    objectName: "StudioSettingsView.reveal"
                    text: "Show in File Manager"
                    onClicked: settings.revealLibrary()
                }
            }
        }
        Footer { text: "Each map is a folder of ordinary files. Changes save a moment after you make them." }
    }

    FileDialog {
        id: importPanel
        objectName: "StudioSettingsView.importPanel"
        title: "Import Key File"
        fileMode: FileDialog.OpenFile
        onAccepted: settings.importChosen(selectedFile)
        onRejected: settings.importChosen("")
    }
    FileDialog {
        id: exportPanel
        objectName: "StudioSettingsView.exportPanel"
        title: "Export Key File"
        fileMode: FileDialog.SaveFile
        onAccepted: settings.exportChosen(selectedFile)
        onRejected: settings.exportChosen("")
    }
    Connections {
        target: settings
        function onImportingChanged() { if (settings.importing) importPanel.open() }
        function onExportingChanged() {
            if (!settings.exporting) return
            exportPanel.selectedFile = exportPanel.currentFolder + "/map-author.key"
            exportPanel.open()
        }
    }

    Dialog {
        objectName: "DeleteKeyAlert"
        title: "Delete Your Key?"
        anchors.centerIn: Overlay.overlay
        width: 420
        modal: true
        visible: settings.confirmingDelete
        onClosed: settings.cancelDelete()
        Label {
            width: 380
            wrapMode: Text.Wrap
            text: "Zaza you've signed stay signed, but you can't sign new versions of them as the same author unless you import this key again. Export it first if you might need it."
        }
        footer: DialogButtonBox {
            Button {
                objectName: "DeleteKeyAlert.delete"
                text: "Delete"
                onClicked: settings.deleteKey()
            }
            Button {
                text: "Cancel"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
                onClicked: settings.cancelDelete()
            }
        }
    }
    Dialog {
        objectName: "ReplaceKeyAlert"
        title: "Replace Your Key?"
        anchors.centerIn: Overlay.overlay
        width: 420
        modal: true
        visible: settings.confirmingReplace
        onClosed: settings.cancelReplace()
        Label {
            width: 380
            wrapMode: Text.Wrap
            text: "The key you have now will be forgotten. Export it first if you've signed maps with it."
        }
        footer: DialogButtonBox {
            Button {
                objectName: "ReplaceKeyAlert.replace"
                text: "Replace"
                onClicked: settings.replace()
            }
            Button {
                objectName: "ReplaceKeyAlert.cancel"
                text: "Cancel"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
                onClicked: settings.cancelReplace()
            }
        }
    }
}
