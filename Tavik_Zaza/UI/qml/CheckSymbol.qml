// A symbol of the Check views, by its name, drawn as a glyph of the text
// font; the name stays readable for tests and tooltips.
import QtQuick
import QtQuick.Controls

Label {
    property string symbol
    readonly property var glyphs: ({
        "xmark.octagon.fill": "\u2716", "exclamationmark.triangle.fill": "\u26A0",
        "checkmark": "\u2714", "doc.on.doc": "\u2398", "checkmark.square.fill": "\u2611", "square": "\u2610",
        "cube": "\u25A3", "photo": "\u25A8", "tshirt": "\u25A9", "shippingbox": "\u25A6",
        "doc.text": "\u25A4", "signature": "\u270D", "checkmark.seal": "\u2714",
        "photo.badge.exclamationmark": "\u26A0", "magnifyingglass": "\u2315" })
    text: glyphs[symbol] || "\u2022"
    textFormat: Text.PlainText
}
