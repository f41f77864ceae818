// The new-blank-map sheet: a name, one of ten countries and a look, with a
// preview of the choice, and Create, which writes the map and opens it.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Dialog {
    id: sheet
    modal: true
    width: 780
    padding: 0
    closePolicy: Popup.CloseOnEscape
    onOpened: { blankSheet.appeared(); nameField.forceActiveFocus() }
    onRejected: blankSheet.cancel()

    header: ColumnLayout {
        spacing: 2
        Label {
            Layout.topMargin: 20
            Layout.leftMargin: 24
            text: "New Blank Map"
            font.pixelSize: 20
            font.weight: Font.DemiBold
        }
        Label {
            Layout.leftMargin: 24
            Layout.bottomMargin: 14
            text: "A loop to start from, in the country and the look you choose."
            opacity: 0.7
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: Qt.rgba(0, 0, 0, 0.12) }
    }

    contentItem: RowLayout {
        spacing: 24
        Item {
            Layout.margins: 24
            Layout.alignment: Qt.AlignTop
            width: 236
            height: 300
            BlankMapPreview {
                anchors.fill: parent
                objectName: "BlankMapPreview"
                lookId: blankSheet.look
                countryId: blankSheet.country
            }
        }
        ColumnLayout {
            Layout.topMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: 24
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            spacing: 18
            ColumnLayout {
                spacing: 6
                Layout.fillWidth: true
                Label { text: "Name"; font.bold: true }
                TextField {
                    id: nameField
                    objectName: "NewBlankMapSheet.name"
                    Layout.fillWidth: true
                    placeholderText: "Ember Loop"
                    text: blankSheet.name
                    onTextEdited: blankSheet.name = text
                    onAccepted: blankSheet.create()
                }
                Label {
                    objectName: "NewBlankMapSheet.folderLine"
                    Layout.fillWidth: true
                    text: (blankSheet.nameHasProblem ? "\u26A0 " : "") + blankSheet.folderLine
                    textFormat: Text.PlainText
                    color: blankSheet.nameHasProblem ? "darkorange" : palette.placeholderText
                    font.pixelSize: 11
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                }
            }
            ColumnLayout {
                spacing: 8
                Layout.fillWidth: true
                Label { text: "Country"; font.bold: true }
                GridLayout {
                    Layout.fillWidth: true
                    columns: 3
                    rowSpacing: 8
                    columnSpacing: 8
                    Repeater {
                        model: blankSheet.countries
                        PickChip {
                            objectName: "NewBlankMapSheet.country." + modelData.id
                            Layout.fillWidth: true
                            Layout.minimumWidth: 128
                            title: modelData.title
                            colour: modelData.colour
                            to: modelData.to
                            help: modelData.help
                            selected: blankSheet.country === modelData.id
                            onClicked: blankSheet.chooseCountry(modelData.id)
                        }
                    }
                }
            }
            ColumnLayout {
                spacing: 8
                Layout.fillWidth: true
                Label { text: "Look"; font.bold: true }
                GridLayout {
                    Layout.fillWidth: true
                    columns: 3
                    rowSpacing: 8
                    columnSpacing: 8
                    Repeater {
                        model: blankSheet.looks
                        PickChip {
                            objectName: "NewBlankMapSheet.look." + modelData.id
                            Layout.fillWidth: true
                            Layout.minimumWidth: 128
                            title: modelData.title
                            colour: modelData.colour
                            to: modelData.to
                            help: modelData.help
                            selected: blankSheet.look === modelData.id
                            onClicked: blankSheet.chooseLook(modelData.id)
                        }
                    }
                }
            }
        }
    }

    footer: ColumnLayout {
        spacing: 0
        Rectangle { Layout.fillWidth: true; height: 1; color: Qt.rgba(0, 0, 0, 0.12) }
        RowLayout {
            Layout.margins: 14
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Label {
                text: blankSheet.footer
                opacity: 0.7
                textFormat: Text.PlainText
            }
            Item { Layout.fillWidth: true }
            Label {
                objectName: "NewBlankMapSheet.failure"
                visible: blankSheet.failure !== ""
                Layout.maximumWidth: 260
                text: blankSheet.failure
                textFormat: Text.PlainText
                color: "red"
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Button {
                objectName: "NewBlankMapSheet.cancel"
                text: "Cancel"
                onClicked: sheet.reject()
            }
            Button {
                objectName: "NewBlankMapSheet.create"
                text: "Create"
                highlighted: true
                enabled: blankSheet.canCreate
                onClicked: blankSheet.create()
            }
        }
    }
}
