import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets

// Extended floating action button. While `extended` is false it folds to its icon: the
// label fades to 0.4 and shrinks to nothing over 200 ms (ease-out-back), anchored left.
T.AbstractButton {
    id: control
    property ColorScheme scheme: Theme.scheme
    property string iconName: Icons.add
    property string label
    property bool extended: true
    property color backgroundColor: scheme.primaryContainer
    property color foregroundColor: scheme.onPrimaryContainer
    property real labelProgress: extended ? 1 : 0
    Behavior on labelProgress {
        NumberAnimation { duration: 200; easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.easeOutBack }
    }
    padding: 16
    implicitHeight: 56
    implicitWidth: leftPadding + rightPadding + 24 + Math.max(0, (labelText.implicitWidth + 8) * labelProgress)

    background: RoundedBox {
        radius: 16
        color: control.backgroundColor
        StateLayer {
            radius: 16
            stateColor: control.foregroundColor
            hovered: control.hovered
            pressed: control.pressed
            focused: control.visualFocus
        }
        FocusRing {
            scheme: control.scheme
            shapeRadius: 16
            shown: control.visualFocus
        }
    }
    contentItem: Item {
        clip: true
        Icon {
            id: glyph
            anchors.verticalCenter: parent.verticalCenter
            icon: control.iconName
            color: control.foregroundColor
        }
        M3Text {
            id: labelText
            x: glyph.width + 8
            anchors.verticalCenter: parent.verticalCenter
            textStyle: "labelLarge"
            text: control.label
            color: control.foregroundColor
            elide: Text.ElideNone
            opacity: control.extended ? 1 : 0.4
            Behavior on opacity { NumberAnimation { duration: 200 } }
        }
    }
}
