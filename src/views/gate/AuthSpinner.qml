import QtQuick
import Quorvel.Views.Gate

// A circular spinner: an arc of three quarters turning once a second.
AuthSpinnerArc {
    id: root
    color: AuthRules.accent
    strokeWidth: 2.8
    implicitWidth: 28
    implicitHeight: 28
    RotationAnimation on rotation {
        running: root.visible
        loops: Animation.Infinite
        from: 0
        to: 360
        duration: 1000
    }
}
