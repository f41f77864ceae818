// The blank map's preview: the look's sky over the country's ground with the
// starter loop drawn on it, labelled with the look and the country.
import QtQuick
import QtQuick.Controls

Rectangle {
    id: preview
    property string lookId
    property string countryId
    readonly property var lookRow: blankSheet.looks.find(l => l.id === lookId) || blankSheet.looks[0]
    readonly property var countryRow: blankSheet.countries.find(c => c.id === countryId) || blankSheet.countries[0]
    radius: 14
    clip: true
    border.width: 1
    border.color: Qt.rgba(0, 0, 0, 0.1)
    color: countryRow.colour

    function mix(c, v, a) {
        return Qt.rgba(c.r + (v.r - c.r) * a, c.g + (v.g - c.g) * a, c.b + (v.b - c.b) * a, 1)
    }

    Rectangle {
        id: sky
        width: parent.width
        height: 90
        gradient: Gradient {
            GradientStop { position: 0; color: preview.lookRow.colour }
            GradientStop { position: 1; color: preview.lookRow.to }
        }
    }
    Rectangle {
        id: ground
        anchors.top: sky.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        gradient: Gradient {
            GradientStop { position: 0; color: preview.mix(Qt.color(preview.countryRow.colour), Qt.color(preview.lookRow.ground), 0.35) }
            GradientStop { position: 1; color: preview.countryRow.colour }
        }
        Canvas {
            id: loop
            anchors.fill: parent
            anchors.margins: 26
            onPaint: {
                var ctx = getContext("2d")
                ctx.reset()
                var pts = blankSheet.previewPoints
                var s = Math.min(width / 1040, height / 680)
                ctx.strokeStyle = Qt.rgba(1, 1, 1, 0.95)
                ctx.lineWidth = 5
                ctx.lineCap = "round"
                ctx.beginPath()
                for (var i = 0; i <= pts.length; ++i) {
                    var p = pts[i % pts.length]
                    var x = width / 2 + p.x * s, y = height / 2 + p.y * s
                    if (i === 0) ctx.moveTo(x, y); else ctx.lineTo(x, y)
                }
                ctx.stroke()
            }
        }
    }
    Label {
        objectName: "BlankMapPreview.look"
        x: 10; y: 10
        text: preview.lookRow.title
        color: "white"
        font.bold: true
        padding: 4
        leftPadding: 8; rightPadding: 8
        background: Rectangle { radius: height / 2; color: Qt.rgba(0, 0, 0, 0.35) }
    }
    Label {
        objectName: "BlankMapPreview.country"
        x: 10
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        text: preview.countryRow.title
        color: "white"
        font.bold: true
        padding: 4
        leftPadding: 8; rightPadding: 8
        background: Rectangle { radius: height / 2; color: Qt.rgba(0, 0, 0, 0.35) }
    }
}
