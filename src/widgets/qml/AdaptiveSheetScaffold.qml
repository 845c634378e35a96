import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets

// The frame of content that may be shown as a page, a side sheet or a bottom sheet (it asks
// the nearest SheetProvider): a plain screen frame on a page; in a side sheet a centred
// title with a close button (or a back button when the sheet runs its own navigator and this
// is not its first page); on a pushed page a back button; in a bottom sheet a drag handle, a 48-high header with tonal
// buttons and rounded top corners of 28, optionally over the body behind a translucent,
// blurred header once the body has scrolled more than 6.
Item {
    id: root
    property ColorScheme scheme: Theme.scheme
    property string title
    property bool sheetTransparentToolBar: false
    // [{ icon: Icons.x, onPressed: function() {...} }]
    property var actions: []
    property var onBack: null
    // Set by content that runs its own navigator inside a sheet: true on its deeper pages.
    property bool impliesAppBarDismissal: false
    default property alias body: bodyHolder.data
    property Flickable scrollTarget: null
    property bool scrolled: false

    // Looked up again whenever this frame is moved to another parent.
    readonly property var provider: parent ? BaseNavigator.sheetOf(root) : null
    readonly property string type: provider ? provider.type : "page"
    readonly property bool inSheet: type !== "page"
    readonly property bool isBottomSheet: type === "bottomSheet"
    readonly property color headerColor: isBottomSheet ? scheme.surfaceContainerLow : scheme.surface
    readonly property bool closeMode: inSheet
        && (!provider || typeof provider.nestedPop !== "function" || !impliesAppBarDismissal)
    readonly property bool closeAsOnlyAction: inSheet && closeMode && actions.length === 0
    // A page that showExtend pushed (on a narrow window) leads with a back button, as a
    // pushed page's app bar does; the same frame outside any sheet is a first page.
    readonly property bool pushedPage: type === "page" && provider !== null

    implicitHeight: isBottomSheet
        ? (sheetTransparentToolBar ? Math.max(header.height, bodyHolder.bodyImplicitHeight)
                                   : header.height + bodyHolder.bodyImplicitHeight)
        : 0

    function runButton() {
        if (closeMode)
            BaseNavigator.safeNestedPop(root, undefined)
        else if (typeof onBack === "function")
            onBack()
        else
            BaseNavigator.pop(root, undefined)
    }

    Connections {
        target: root.isBottomSheet && root.sheetTransparentToolBar ? root.scrollTarget : null
        function onContentYChanged() {
            root.scrolled = (root.scrollTarget.contentY - root.scrollTarget.originY) > 6
        }
    }

    component SheetButton: Item {
        id: button
        property string iconName
        property var handler
        property string name
        implicitWidth: root.isBottomSheet ? tonal.implicitWidth : plain.implicitWidth
        implicitHeight: root.isBottomSheet ? tonal.implicitHeight : plain.implicitHeight
        FilledTonalButton {
            id: tonal
            objectName: button.name
            visible: root.isBottomSheet
            compact: true
            implicitWidth: 40
            implicitHeight: 40
            scheme: root.scheme
            contentItem: Item {
                Icon {
                    anchors.centerIn: parent
                    icon: button.iconName
                    size: 24
                    color: root.scheme.onSecondaryContainer
                }
            }
            onClicked: if (button.handler) button.handler()
        }
        CommonIconButton {
            id: plain
            objectName: button.name
            visible: !root.isBottomSheet
            scheme: root.scheme
            iconName: button.iconName
            iconColor: root.scheme.onSurfaceVariant
            onClicked: if (button.handler) button.handler()
        }
    }

    component SheetBar: Rectangle {
        implicitHeight: root.isBottomSheet ? 48 : 56
        color: root.isBottomSheet ? "transparent" : root.headerColor
        SheetButton {
            id: leadingButton
            objectName: "sheetLeading"
            anchors.left: parent.left
            anchors.leftMargin: root.isBottomSheet ? 0 : 4
            anchors.verticalCenter: parent.verticalCenter
            visible: (root.inSheet && !root.closeAsOnlyAction) || root.pushedPage
            name: root.closeMode ? "sheetClose" : "sheetBack"
            iconName: root.closeMode ? Icons.close : Icons.arrowBack
            handler: root.runButton
        }
        M3Text {
            anchors.centerIn: parent
            // Centred, and clear of the buttons on the wider side.
            width: Math.min(implicitWidth, parent.width - 2 * Math.max(leadingButton.visible ? leadingButton.width + 8 : 16,
                                                                       trailingRow.width + 16))
            elide: Text.ElideRight
            scheme: root.scheme
            textStyle: "titleLarge"
            font.pixelSize: root.isBottomSheet ? Theme.typeScale.titleLarge.size - 4 : Theme.typeScale.titleLarge.size
            text: root.title
            color: root.scheme.onSurface
        }
        Row {
            id: trailingRow
            anchors.right: parent.right
            anchors.rightMargin: root.isBottomSheet ? 0 : 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Repeater {
                model: root.actions
                SheetButton {
                    required property var modelData
                    iconName: modelData.icon
                    handler: modelData.onPressed
                }
            }
            SheetButton {
                visible: root.closeAsOnlyAction
                name: "sheetClose"
                iconName: Icons.close
                handler: root.runButton
            }
        }
    }

    // Page or side sheet: the ordinary screen frame.
    CommonScaffold {
        id: scaffold
        anchors.fill: parent
        visible: !root.isBottomSheet
        scheme: root.scheme
        color: root.headerColor
        appBar: Component { SheetBar {} }
        Item {
            id: pageBodySlot
            anchors.fill: parent
        }
    }

    // Bottom sheet: handle, header and body in a column clipped to rounded top corners.
    Item {
        id: sheetFrame
        anchors.fill: parent
        visible: root.isBottomSheet
        layer.enabled: root.isBottomSheet
        layer.effect: RoundedMask {
            topLeftRadius: 28
            topRightRadius: 28
            exponent: 2
        }
        Rectangle { anchors.fill: parent; color: root.headerColor }
        Item {
            id: header
            objectName: "sheetHeader"
            width: parent.width
            height: headerColumn.implicitHeight
            z: 1
            // Over a scrolled body the header shows it through a Gaussian blur (σ 12).
            ShaderEffectSource {
                id: headerBackdrop
                anchors.fill: parent
                sourceItem: root.isBottomSheet && root.sheetTransparentToolBar && root.visible ? bodyHolder : null
                sourceRect: Qt.rect(0, 0, header.width, header.height)
                visible: false
            }
            GaussianBlurEffect {
                objectName: "sheetHeaderBlur"
                anchors.fill: parent
                visible: root.isBottomSheet && root.sheetTransparentToolBar
                source: headerBackdrop
                radius: 36
                deviation: 12
            }
            Rectangle {
                objectName: "sheetHeaderBackground"
                anchors.fill: parent
                color: root.sheetTransparentToolBar && root.scrolled ? Theme.opacity(root.headerColor, 60)
                                                                    : root.headerColor
            }
            Column {
                id: headerColumn
                width: parent.width
                Item { width: 1; height: 6 }
                Rectangle {
                    objectName: "dragHandle"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 28; height: 4; radius: 2
                    color: root.scheme.onSurfaceVariant
                }
                Item {
                    width: parent.width
                    height: 48
                    Loader {
                        anchors.fill: parent
                        anchors.leftMargin: 4
                        anchors.rightMargin: 4
                        active: root.isBottomSheet
                        sourceComponent: SheetBar {}
                    }
                }
                Item { width: 1; height: 6 }
            }
        }
    }

    // The body is moved into whichever frame shows.
    Item {
        id: bodyHolder
        parent: root.isBottomSheet ? sheetFrame : pageBodySlot
        anchors.fill: parent
        anchors.topMargin: root.isBottomSheet && !root.sheetTransparentToolBar ? header.height : 0
        readonly property real bodyImplicitHeight: children.length > 0 ? children[0].implicitHeight : 0
    }
}
