import QtQuick
import Quorvel.Widgets

// A sheet that runs its own page stack: pages pushed from inside stay in the
// sheet (the paged fade-and-slide, 400 ms), safeNestedPop from any page closes
// the whole sheet at once, and back pops the top page or, on the first page,
// leaves through `exitGuard` (true, or a promise of true, when the sheet may
// close: the place to ask about unsaved changes).
Item {
    id: sheet
    objectName: "nestedPagedSheet"
    property ColorScheme scheme: Theme.scheme
    property Component firstPage
    property var exitGuard: null
    // The form the sheet is shown in, as the route around it says.
    property string sheetType: "page"
    readonly property int depth: navigator.depth
    readonly property Item currentPage: navigator.currentItem

    implicitWidth: sheetType === "sideSheet" ? 400 : 0
    Component.onCompleted: {
        const provider = BaseNavigator.sheetOf(sheet)
        if (provider)
            sheetType = provider.type
    }

    function push(page, props) {
        return navigator.pushRoute(page, props || {}, "fadeAndSlide")
    }
    function pop(result) {
        return navigator.popRoute(result)
    }
    // Closes the whole sheet, without asking.
    function finish(result) {
        if (!BaseNavigator.pop(sheet, result))
            sheet.finished(result)
    }
    signal finished(var result)

    function exit() {
        const answer = typeof exitGuard === "function" ? exitGuard() : true
        if (answer && typeof answer.then === "function")
            answer.then(ok => { if (ok === true) sheet.finish(undefined) })
        else if (answer === true)
            finish(undefined)
    }
    // Back: the top page first, the sheet itself from its first page.
    function handlePop() {
        if (navigator.depth > 1)
            navigator.popRoute(undefined)
        else
            exit()
    }
    // A tap beside the panel: a picker or editor open on top asks first.
    function handleClose() {
        if (navigator.depth <= 1) {
            exit()
            return
        }
        BaseNavigator.showDialog(sheet, confirmDialog, { props: {
            title: (DialogTexts.revision, DialogTexts.tr("tip")), text: (DialogTexts.revision, DialogTexts.tr("confirmExitWindow")) } }).then(ok => {
            if (ok === true)
                sheet.exit()
        })
    }

    Component { id: confirmDialog; MessageDialog {} }

    CommonPopScope {
        anchors.fill: parent
        popGuard: () => { sheet.handlePop(); return false }

        RoundedBox {
            objectName: "sheetPanel"
            width: sheet.width
            height: sheet.height
            exponent: 2
            // Inside a bottom sheet the panel rounds its top corners; elsewhere it is square.
            topLeftRadius: sheet.sheetType === "bottomSheet" ? 28 : 0
            topRightRadius: sheet.sheetType === "bottomSheet" ? 28 : 0
            bottomLeftRadius: 0
            bottomRightRadius: 0
            color: sheet.sheetType === "bottomSheet" ? sheet.scheme.surfaceContainerLow : sheet.scheme.surface
            clip: true

            SheetProvider {
                anchors.fill: parent
                type: sheet.sheetType
                nestedPop: result => sheet.finish(result)

                CommonNavigator {
                    id: navigator
                    objectName: "sheetNavigator"
                    anchors.fill: parent
                    scheme: sheet.scheme
                    initialItem: sheet.firstPage
                }
            }
        }
    }
}
