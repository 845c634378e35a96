import QtQuick
import Quorvel.Views.Gate

// Five equal segments, 6 high with round ends, 8 apart, 12 below the field: the first
// `score` in the colour of the score, the rest in the border grey at 55 %.
Item {
    id: root
    property int score: 0
    implicitWidth: 300
    implicitHeight: 18
    Row {
        y: 12
        width: parent.width
        spacing: 8
        Repeater {
            model: 5
            Rectangle {
                objectName: "segment" + index
                width: (root.width - 32) / 5
                height: 6
                radius: 3
                color: index >= root.score ? Qt.rgba(AuthRules.border.r, AuthRules.border.g, AuthRules.border.b, 0.55)
                                           : AuthRules.strengthColor(root.score)
            }
        }
    }
}
