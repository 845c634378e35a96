import QtQuick
import Quorvel.Widgets

// Greys its content out while `status` is true (luminance + 30 on each channel, alpha
// kept) without recreating it, so the content keeps its own state.
Item {
    id: root
    property bool status: false
    default property alias content: holder.data
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    Item {
        id: holder
        anchors.fill: parent
        layer.enabled: root.status
        layer.effect: ShaderEffect {
            fragmentShader: "qrc:/Quorvel/Widgets/shaders/disabledmask.frag.qsb"
        }
    }
}
