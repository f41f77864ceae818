// The studio's main window: the library sidebar beside the detail column
// (the open map's workspace, the map being opened, or the welcome page), the
// notice bar and the packing box over it, the drop target, and every alert,
// sheet and panel the shared studio asks for.
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts

ApplicationWindow {
    id: window
    objectName: "StudioRoot"
    title: studio.windowTitle
    width: 1240
    height: 720
    minimumWidth: 960
    minimumHeight: 620
    visible: true

    property bool dropTargeted: false

    menuBar: StudioMenuBar {}

    header: ToolBar {
        objectName: "StudioToolbar"
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            spacing: 8
            NewMapMenuButton {}
            Item { Layout.fillWidth: true }
            ModePicker { visible: studio.hasProject }
            Item { Layout.fillWidth: true }
            RowLayout {
                visible: studio.hasProject
                spacing: 10
                SaveStateLabel {}
                Button {
                    objectName: "EditACopyButton"
                    visible: workspace.readOnly
                    text: "Edit a Copy"
                    property string helpText: "This map is read-only. Copy it into My Zaza to change it (Shift+Ctrl+S)."
                    ToolTip.visible: hovered
                    ToolTip.text: helpText
                    onClicked: workspace.editCopy()
                }
                CheckStatusButton {}
                MapIDButton {}
            }
        }
    }

    SplitView {
        id: split
        anchors.fill: parent
        orientation: Qt.Horizontal

        LibrarySidebar {
            SplitView.preferredWidth: 236
            SplitView.minimumWidth: 200
            SplitView.maximumWidth: 320
        }

        Item {
            id: detail
            objectName: "DetailColumn"
            SplitView.fillWidth: true

            // A new workspace for every map: nothing of the last one's views survives.
            Repeater {
                model: studio.hasProject ? [studio.projectKey] : []
                delegate: Workspace { anchors.fill: detail }
            }
            OpeningView {
                anchors.fill: parent
                visible: !studio.hasProject && studio.openingName !== ""
                name: studio.openingName
            }
            WelcomeView {
                anchors.fill: parent
                visible: !studio.hasProject && studio.openingName === ""
            }
            PackingView {
                anchors.centerIn: parent
                visible: studio.packingName !== ""
                name: studio.packingName
            }
            NoticeBar {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 18
                width: Math.min(implicitWidth, parent.width - 40)
            }
        }
    }

    DropArea {
        anchors.fill: parent
        keys: ["text/uri-list"]
        onEntered: function(drag) { window.dropTargeted = true }
        onExited: window.dropTargeted = false
        onDropped: function(drop) {
            window.dropTargeted = false
            if (studio.drop(drop.urls)) drop.acceptProposedAction()
        }
    }

    DropHighlight {
        anchors.fill: parent
        anchors.margins: 6
        visible: window.dropTargeted
    }

    Dialog {
        id: errorAlert
        objectName: "ErrorAlert"
        title: "Couldn't do that"
        anchors.centerIn: Overlay.overlay
        modal: true
        width: Math.min(460, window.width - 80)
        visible: studio.openError !== ""
        onClosed: studio.clearError()
        Label {
            objectName: "ErrorAlert.message"
            width: parent.width
            text: studio.openError
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }
        footer: DialogButtonBox {
            Button {
                objectName: "ErrorAlert.ok"
                text: "OK"
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
                onClicked: studio.clearError()
            }
        }
    }

    RenameAlert {
        anchors.centerIn: Overlay.overlay
        width: Math.min(420, window.width - 80)
    }

    Dialog {
        objectName: "RevertAlert"
        title: "Revert to Opened?"
        anchors.centerIn: Overlay.overlay
        modal: true
        width: Math.min(420, window.width - 80)
        visible: studio.confirmingRevert
        onClosed: studio.cancelRevert()
        Label {
            width: parent.width
            text: studio.revertMessage
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }
        footer: DialogButtonBox {
            Button {
                objectName: "RevertAlert.revert"
                text: "Revert"
                onClicked: studio.revert()
            }
            Button {
                objectName: "RevertAlert.cancel"
                text: "Cancel"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
                onClicked: studio.cancelRevert()
            }
        }
    }

    NewMapFromGPXSheet {
        objectName: "NewMapFromGPXSheet"
        anchors.centerIn: Overlay.overlay
        visible: studio.showingNewFromGPX
    }

    NewBlankMapSheet {
        objectName: "NewBlankMapSheet"
        anchors.centerIn: Overlay.overlay
        visible: studio.showingNewMap && !studio.showingNewFromGPX
    }

    // Qt's panel can't offer files and folders at once: a folder is opened
    // by choosing its map.json.
    FileDialog {
        id: openPanel
        objectName: "OpenPanel"
        title: "Open a Map or GPX Track"
        fileMode: FileDialog.OpenFile
        nameFilters: ["Maps and GPX tracks (*.tavikwad *.gpx map.json)"]
        onAccepted: studio.openPanelChose(selectedFile)
        onRejected: studio.openPanelClosed()
    }

    FileDialog {
        id: exportPanel
        objectName: "ExportPanel"
        title: "Export"
        fileMode: FileDialog.SaveFile
        defaultSuffix: "tavikwad"
        nameFilters: ["Packed maps (*.tavikwad)"]
        onAccepted: studio.exportTo(selectedFile)
        onRejected: studio.exportClosed()
    }

    SettingsWindow { id: settingsWindow }

    function showSettings() {
        settingsWindow.show()
        settingsWindow.raise()
        settingsWindow.requestActivate()
        studio.settingsShown()
    }

    Connections {
        target: studio
        function onShowingSettingsChanged() {
            if (studio.showingSettings) window.showSettings()
        }
        function onShowingOpenPanelChanged() {
            if (studio.showingOpenPanel) openPanel.open()
        }
        function onExportingChanged() {
            if (!studio.exporting) return
            exportPanel.selectedFile = exportPanel.currentFolder + "/" + studio.exportFileName
            exportPanel.open()
        }
    }
    Component.onCompleted: {
        if (studio.showingOpenPanel) openPanel.open()
        if (studio.showingSettings) window.showSettings()
    }
}
