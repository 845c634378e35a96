import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets
import Quorvel.Views.Dashboard

// The two-item mode switch: "智能" (rule) and "全局" (global); a tap re-applies even the shown mode.
Rectangle {
    id: root
    property ColorScheme scheme: Theme.scheme
    required property bool globalShown
    signal modeChosen(bool global)
    // A segment's ring crosses its neighbour, which may be the selected one in the
    // accent, as well as the track, its border and the page; the kit's ring colour
    // fades into the accent, so the ring takes a colour that stands out from all four.
    readonly property color ringColour: DashboardRules.focusRingColour(
        [scheme.secondary, scheme.onSurface, DashboardRules.onAccent],
        [scheme.surface, scheme.outlineVariant, DashboardRules.accent, Theme.pageBackground])
    objectName: "modeSegment"
    implicitWidth: 196
    implicitHeight: 42
    radius: height / 2
    color: scheme.surface
    border.width: 1
    border.color: scheme.outlineVariant

    Row {
        anchors.fill: parent
        anchors.margins: 3
        Repeater {
            model: [{ label: "智能", global: false }, { label: "全局", global: true }]
            delegate: T.AbstractButton {
                id: item
                required property var modelData
                required property int index
                readonly property bool selected: modelData.global === root.globalShown
                objectName: "modeItem_" + index
                width: parent.width / 2
                height: parent.height
                focusPolicy: Qt.StrongFocus
                Keys.onReturnPressed: item.clicked()
                Keys.onEnterPressed: item.clicked()
                Accessible.name: modelData.label
                onClicked: root.modeChosen(modelData.global)
                background: Rectangle {
                    radius: height / 2
                    color: item.selected ? DashboardRules.accent : DashboardRules.withAlpha(DashboardRules.accent, 0)
                    Behavior on color { ColorAnimation { duration: 180 } }
                    StateLayer {
                        radius: height / 2
                        exponent: 2
                        stateColor: item.selected ? DashboardRules.onAccent : root.scheme.onSurface
                        hovered: item.hovered
                        pressed: item.pressed
                        focused: item.visualFocus
                    }
                    FocusRing {
                        scheme: root.scheme
                        shapeRadius: height / 2
                        borderColor: root.ringColour
                        shown: item.visualFocus
                    }
                }
                contentItem: M3Text {
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    textStyle: "labelLarge"
                    fontWeight: item.selected ? Font.Bold : Font.Medium
                    color: item.selected ? DashboardRules.onAccent : root.scheme.onSurfaceVariant
                    text: item.modelData.label
                }
            }
        }
    }
}
