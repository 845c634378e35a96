import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets

// What "back to the first route" closes: every route over the window (side and bottom
// sheets, dialogs, menus) and every page pushed on the root navigator. Sheets and dialogs
// are popups in the window's overlay rather than pages of the navigator, so the
// navigator's depth alone says nothing about them.
Item {
    id: routes
    visible: false
    required property Item pages

    // The roots of the routes open over the window, topmost first.
    function openRoutes() {
        const overlay = T.Overlay.overlay
        if (!overlay)
            return []
        const found = []
        const kids = overlay.children
        for (let i = kids.length - 1; i >= 0; --i) {
            const popupItem = kids[i]
            if (!popupItem.visible)
                continue
            const root = popupItem.contentItem
            if (root && root.isSheetRoute === true)
                found.push(root)
        }
        return found
    }
    function canPop() {
        return pages.depth > 1 || openRoutes().length > 0
    }
    function popUntilFirst() {
        // Topmost first, so a dialog over a sheet hands its (empty) result over before the sheet.
        for (const root of openRoutes())
            root.popRoute(undefined)
        while (pages.depth > 1) {
            if (!pages.popRoute(undefined))
                break
        }
    }
}
