import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets

// The list of a CommonPopupMenu, with its one open sub-menu sliding over it.
Item {
    id: root
    property ColorScheme scheme: Theme.scheme
    property var items: []
    property real minWidth: 200
    property real itemPadding: 16
    property real fontSize: 15
    property var subItems: []
    property string subTitle: ""
    property bool showingSub: false
    implicitWidth: slide.implicitWidth
    implicitHeight: slide.implicitHeight

    function openSub(entry) {
        subItems = entry.subItems
        subTitle = entry.label
        showingSub = true
    }

    AnimatedCrossSlide {
        id: slide
        width: implicitWidth
        height: implicitHeight
        showSecond: root.showingSub
        duration: 250
        firstCurve: "linear"
        secondCurve: "easeOut"
        firstChild: Column {
            objectName: "popupMainList"
            Repeater {
                model: root.items
                delegate: Item {
                    id: entryBox
                    required property var modelData
                    required property int index
                    width: Math.max(entry.implicitWidth, parent ? parent.width : 0)
                    implicitWidth: entry.implicitWidth
                    height: entry.implicitHeight
                    PopupEntry {
                        id: entry
                        width: parent.width
                        data_: entryBox.modelData
                    }
                    Rectangle {
                        objectName: "popupDivider"
                        visible: entryBox.index < root.items.length - 1
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: root.scheme.outlineVariant
                    }
                }
            }
        }
        secondChild: Column {
            objectName: "popupSubMenu"
            Row {
                spacing: 4
                leftPadding: 8
                topPadding: 6
                bottomPadding: 2
                T.AbstractButton {
                    id: backButton
                    objectName: "popupSubBack"
                    padding: 8
                    implicitWidth: 18 + 16
                    implicitHeight: 18 + 16
                    contentItem: Item {
                        Icon {
                            anchors.centerIn: parent
                            icon: Icons.arrowBack
                            size: 18
                            color: Theme.opacity(root.scheme.onSurfaceVariant, 80)
                        }
                    }
                    background: StateLayer {
                        radius: width / 2
                        exponent: 2
                        stateColor: root.scheme.onSurfaceVariant
                        hovered: backButton.hovered
                        pressed: backButton.pressed
                        focused: backButton.visualFocus
                    }
                    onClicked: root.showingSub = false
                }
                M3Text {
                    anchors.verticalCenter: backButton.verticalCenter
                    visible: root.subTitle.length > 0
                    scheme: root.scheme
                    textStyle: "bodySmall"
                    text: root.subTitle
                    color: Theme.opacity(root.scheme.onSurfaceVariant, 80)
                }
            }
            Loader {
                active: root.subItems.length > 0
                source: Qt.resolvedUrl("PopupMenuItems.qml")
                onLoaded: {
                    item.scheme = Qt.binding(() => root.scheme)
                    item.items = Qt.binding(() => root.subItems)
                    item.minWidth = root.minWidth
                    item.itemPadding = root.itemPadding
                    item.fontSize = root.fontSize
                }
            }
        }
    }

    component PopupEntry: T.AbstractButton {
        id: button
        property var data_: ({})
        readonly property bool hasSub: (data_.subItems || []).length > 0
        readonly property var handler: hasSub ? (() => root.openSub(button.data_)) : data_.onPressed
        readonly property color baseForeground: data_.danger ? root.scheme.onError : root.scheme.onSurface
        readonly property color foreground: typeof handler === "function" ? baseForeground : Theme.opacity(baseForeground, 30)
        objectName: "popupEntry_" + (data_.label || "")
        enabled: typeof handler === "function"
        leftPadding: root.itemPadding
        topPadding: root.itemPadding
        rightPadding: 64
        bottomPadding: root.itemPadding
        implicitWidth: Math.max(root.minWidth, implicitContentWidth + leftPadding + rightPadding)
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        background: Rectangle {
            color: button.data_.danger ? root.scheme.error : root.scheme.surfaceContainer
            StateLayer {
                anchors.fill: parent
                stateColor: button.foreground
                hovered: button.hovered
                pressed: button.pressed
                focused: button.visualFocus
            }
        }
        contentItem: Row {
            spacing: 16
            Icon {
                visible: !!button.data_.icon
                anchors.verticalCenter: parent.verticalCenter
                icon: button.data_.icon || ""
                size: 19
                color: button.foreground
            }
            M3Text {
                anchors.verticalCenter: parent.verticalCenter
                scheme: root.scheme
                objectName: "popupEntryLabel"
                textStyle: "bodyMedium"
                // The menu's own size, scaled with the text like every style of the type scale.
                font.pixelSize: Math.round(root.fontSize * Theme.textScale)
                text: button.data_.label || ""
                color: button.foreground
            }
        }
        onClicked: {
            const run = handler
            if (!hasSub)
                BaseNavigator.pop(button, undefined)
            if (typeof run === "function")
                run()
        }
    }
}
