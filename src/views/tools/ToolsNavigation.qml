pragma Singleton
import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Tools

// Opens the pages the tools page and the hub lead to, by the name ToolsRules keeps their
// URLs under: a page that is missing or does not load opens the placeholder instead.
QtObject {
    property var components: ({})

    function component(name) {
        if (components[name] !== undefined)
            return components[name]
        let c = Qt.createComponent(ToolsRules.pageUrl(name))
        if (c.status !== Component.Ready) {
            if (c.status === Component.Error)
                console.warn("tools: page", name, "did not load:", c.errorString())
            c = Qt.createComponent(ToolsRules.placeholderUrl)
        }
        components[name] = c
        return c
    }
    // `caption` titles the placeholder when the page is not there.
    function open(context, name, caption, props) {
        const c = component(name)
        const p = Object.assign({}, props || {})
        if (c.url.toString() === ToolsRules.placeholderUrl)
            p.caption = caption
        return BaseNavigator.push(context, c, p)
    }
}
