import QtQuick
import Quorvel.Widgets

// A page made by showExtend: the content inside a SheetProvider of type "page".
SheetProvider {
    id: page
    property Component pageContent
    property var pageProps: ({})
    type: "page"
    Loader {
        anchors.fill: parent
        sourceComponent: page.pageContent
        onLoaded: {
            for (const key in page.pageProps)
                item[key] = page.pageProps[key]
        }
    }
}
