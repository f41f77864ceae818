// A picture of the map, decoded off the main thread under a pixel limit and
// laid over a checkerboard: a spinner until then, a badge when the bytes
// aren't a picture.
import QtQuick
import QtQuick.Controls
import TavikZaza

Item {
    id: thumb
    property var data_
    property string key
    property int maxPixel: 256
    readonly property var decoder: checkViews.pictureThumb(thumb)
    readonly property string state_: decoder.state

    property bool made: false

    // A new key decodes again; the bytes and limit that come with it are
    // set before the view is complete, so the first decode waits for that.
    function load() { if (made) decoder.load(data_, key, maxPixel) }
    onKeyChanged: load()
    Component.onCompleted: { made = true; load() }

    PictureThumbImage {
        objectName: thumb.objectName + ".image"
        anchors.fill: parent
        thumb: thumb.decoder
    }
    CheckSymbol {
        objectName: thumb.objectName + ".failed"
        anchors.centerIn: parent
        visible: thumb.state_ === "failed"
        symbol: "photo.badge.exclamationmark"
        font.pixelSize: 22
        opacity: 0.65
    }
    BusyIndicator {
        objectName: thumb.objectName + ".spinner"
        anchors.centerIn: parent
        visible: thumb.state_ === "loading"
        running: visible
        width: 20
        height: 20
    }
}
