import QtQuick 2.12
import QtQuick.Controls 2.12

// The stop control of the downloads: it acts only after being held for two
// seconds, while a red ring grows from the bottom of the button.
Rectangle {
    width: 50
    height: 50
    color: "#333333"

    DelayButton {
        id: delayButton
        objectName: "delayButton"
        width: 50
        height: 50
        delay: 2000
        visible: true
        onActivated: checked = false

        contentItem: Item {
            Image {
                width: 24
                height: 24
                anchors.centerIn: parent
                source: "../Resource/Image/stop.png"
            }
        }

        background: Rectangle {
            id: backgroundCircle
            readonly property real size: Math.min(delayButton.width, delayButton.height)
            implicitWidth: 100
            implicitHeight: 100
            width: size
            height: size
            radius: size / 2
            anchors.centerIn: parent
            color: delayButton.pressed ? "#99333333" : "#333333"
            border.color: "#808080"
            border.width: 2
            opacity: delayButton.enabled ? 1 : 0.3

            Canvas {
                id: progressRing
                anchors.fill: parent
                readonly property real progress: delayButton.progress
                onProgressChanged: requestPaint()
                onPaint: {
                    var context = getContext("2d")
                    var lineWidth = backgroundCircle.size / 20
                    var start = Math.PI / 2
                    context.clearRect(0, 0, width, height)
                    context.strokeStyle = "red"
                    context.lineWidth = lineWidth
                    context.beginPath()
                    context.arc(width / 2, height / 2, width / 2 - lineWidth / 2, start, start + progress * 2 * Math.PI)
                    context.stroke()
                }
            }
        }
    }
}
