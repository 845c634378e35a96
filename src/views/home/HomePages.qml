pragma Singleton
import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Home

// What each main page is, by PageLabel (its index, Enums.PageLabel): caption, icon and the
// page itself. Pages still to be written show PlaceholderPage; replacing one is one line of `pages`.
QtObject {
    readonly property int count: PageLabels.count
    readonly property url placeholder: "qrc:/Quorvel/Views/Home/PlaceholderPage.qml"
    // label -> page URL; every page declares `property int pageLabel` (its own label).
    readonly property var pages: [
        "qrc:/Quorvel/Views/Dashboard/DashboardPage.qml",  // dashboard
        "qrc:/Quorvel/Views/Proxies/ProxiesPage.qml",      // proxies
        "qrc:/Quorvel/Views/Shop/ShopView.qml",            // shop
        "qrc:/Quorvel/Views/Profiles/ProfilesView.qml",    // profiles
        "qrc:/Quorvel/Views/Tools/ToolsView.qml",          // tools
        "qrc:/Quorvel/Views/Monitoring/LogsPage.qml",      // logs
        "qrc:/Quorvel/Views/Monitoring/RequestsPage.qml",  // requests
        "qrc:/Quorvel/Views/Settings/ResourcesView.qml",   // resources
        "qrc:/Quorvel/Views/Monitoring/ConnectionsPage.qml" // connections
    ]

    // The navigation items carry Material icon names; the shipped symbol font is a subset,
    // so names without a glyph of their own take the nearest one it has.
    readonly property var glyphs: ({
        "shield_outlined": Icons.shield,
        "article": Icons.article,
        "storefront_outlined": Icons.shoppingCart,
        "folder": Icons.folder,
        "view_timeline": Icons.history,
        "ballot": Icons.list,
        "storage": Icons.storage,
        "adb": Icons.terminal,
        "person": Icons.person
    })

    function caption(label) {
        return PageLabels.caption(label)
    }
    function glyph(name) {
        return glyphs[name] ?? Icons.info
    }
    function pageUrl(label) {
        return pages[label] ?? placeholder
    }
}
