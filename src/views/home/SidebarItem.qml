import QtQuick
import QtQuick.Controls
import Quorvel.Widgets

// One tile of the side bar: icon over caption; the selected tile is tinted blue.
Item {
    id: tile
    property ColorScheme scheme: Theme.scheme
    property int pageLabel: 0
    property string icon: ""
    property bool selected: false
    readonly property color accent: "#FF2F8AF7"
    readonly property color foreground: selected ? accent : scheme.outline
    signal clicked()

    objectName: "sidebarItem_" + pageLabel
    width: 74
    height: 70

    Rectangle {
        objectName: "tileBackground"
        anchors.fill: parent
        radius: 12
        color: tile.selected ? Qt.rgba(tile.accent.r, tile.accent.g, tile.accent.b, 0.12) : "transparent"
        Behavior on color { ColorAnimation { duration: 200 } }
    }
    StateLayer {
        radius: 12
        hovered: area.containsMouse
        pressed: area.pressed
        stateColor: tile.foreground
    }
    Column {
        anchors.centerIn: parent
        spacing: 4
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            icon: HomePages.glyph(tile.icon)
            size: 28
            color: tile.foreground
            Behavior on color { ColorAnimation { duration: 200 } }
        }
        M3Text {
            objectName: "tileCaption"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, tile.width - 8)
            horizontalAlignment: Text.AlignHCenter
            textStyle: "labelSmall"
            fontWeight: tile.selected ? Font.DemiBold : Font.Medium
            maximumLineCount: 1
            color: tile.foreground
            text: HomePages.caption(tile.pageLabel)
            Behavior on color { ColorAnimation { duration: 200 } }
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.clicked()
    }
    // The caption as a plain tooltip in the scheme's inverse roles (the stock tooltip's grey
    // does not reach 4.5:1 behind its text).
    ToolTip {
        id: tip
        objectName: "tileTooltip"
        visible: area.containsMouse
        delay: 500
        text: HomePages.caption(tile.pageLabel)
        padding: 8
        topPadding: 4
        bottomPadding: 4
        contentItem: M3Text {
            objectName: "tileTooltipText"
            textStyle: "bodySmall"
            text: tip.text
            color: tile.scheme.inverseOnSurface
        }
        background: Rectangle {
            radius: 4
            color: tile.scheme.inverseSurface
        }
    }
}
