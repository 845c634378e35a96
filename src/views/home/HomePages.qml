pragma Singleton
import QtQuick
import Quorvel.Widgets

// What each main page is, by PageLabel (its index): caption, icon and the page itself.
// Pages still to be written show PlaceholderPage; replacing one is one line of `pages`.
QtObject {
    // PageLabel indices, in declaration order.
    readonly property int dashboard: 0
    readonly property int proxies: 1
    readonly property int shop: 2
    readonly property int profiles: 3
    readonly property int tools: 4
    readonly property int logs: 5
    readonly property int requests: 6
    readonly property int resources: 7
    readonly property int connections: 8
    readonly property int count: 9

    readonly property var captions: ["连接", "节点", "商店", "配置", "我的", "日志", "请求", "资源", "连接"]
    readonly property url placeholder: "qrc:/Quorvel/Views/Home/PlaceholderPage.qml"
    // label -> page URL; every page declares `property int pageLabel` (its own label).
    readonly property var pages: [placeholder, placeholder, placeholder, placeholder, placeholder,
                                  placeholder, placeholder, placeholder, placeholder]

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
        return label >= 0 && label < captions.length ? captions[label] : ""
    }
    function glyph(name) {
        return glyphs[name] ?? Icons.info
    }
    function pageUrl(label) {
        return pages[label] ?? placeholder
    }
}
