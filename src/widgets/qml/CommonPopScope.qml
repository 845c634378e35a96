import QtQuick
import Quorvel.Widgets

// Guards leaving a page: a back does not pop the page directly but calls `popGuard(context)`
// (QML reads a property named onPop as a signal handler),
// which yields true (or a PendingResult / promise of true) when the page may be left; the
// nearest route is then popped if this scope still exists. While `active` is false the
// back passes by. Programmatic pops with a result (BaseNavigator.pop) are not guarded.
Item {
    id: scope
    property var popGuard: null
    property bool active: true
    property bool asking: false
    readonly property var life: ({ mounted: true })
    implicitWidth: childrenRect.width
    implicitHeight: childrenRect.height
    Component.onDestruction: life.mounted = false

    function attemptPop() {
        if (asking)
            return
        const life = scope.life
        const decide = ok => {
            if (!life.mounted)
                return
            scope.asking = false
            if (ok === true)
                BaseNavigator.pop(scope, undefined)
        }
        const answer = typeof popGuard === "function" ? popGuard(scope) : true
        if (answer && typeof answer.then === "function") {
            asking = true
            answer.then(decide, () => decide(false))
        } else {
            decide(answer)
        }
    }

    BackHandler {
        enabled: scope.active
        onActivated: scope.attemptPop()
    }
}
