import QtQuick
import Quorvel.Widgets

// Tells the content below it in which form it is shown ("page", "bottomSheet" or
// "sideSheet"); content finds it with BaseNavigator.sheetOf(item). `nestedPop` is set only by
// content that runs its own navigator inside a sheet: safeNestedPop calls it instead of
// closing the sheet.
Item {
    id: provider
    readonly property bool isSheetProvider: true
    property string type: "page"
    property var nestedPop: null
    implicitWidth: childrenRect.width
    implicitHeight: childrenRect.height
}
