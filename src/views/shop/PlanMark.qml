import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Shop

// The small mark of a plan card: three overlapping blue circles.
Item {
    id: root
    implicitWidth: 44
    implicitHeight: 24
    Repeater {
        model: [0.35, 0.6, 1.0]
        Rectangle {
            required property int index
            required property real modelData
            x: index * 10
            width: 24
            height: 24
            radius: 12
            color: Theme.withAlpha(ShopRules.brand, modelData)
        }
    }
}
