import QtQuick
import Quorvel.Widgets

// The one state layer of every control: the content colour at the hover, focus,
// pressed or drag opacity of the theme, in the control's own shape.
RoundedBox {
    property color stateColor: Theme.scheme.onSurface
    property bool hovered: false
    property bool pressed: false
    property bool focused: false
    property bool dragged: false
    // Whether a change of state fades (off: the tint follows at once).
    property bool animated: true
    readonly property real stateOpacity: dragged ? Theme.dragOpacity
                                      : pressed ? Theme.pressedOpacity
                                      : focused ? Theme.focusOpacity
                                      : hovered ? Theme.hoverOpacity : 0
    property real shownOpacity: stateOpacity
    Behavior on shownOpacity { enabled: animated; NumberAnimation { duration: 100 } }
    anchors.fill: parent
    color: Theme.withAlpha(stateColor, shownOpacity)
    visible: shownOpacity > 0
}
