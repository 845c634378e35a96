import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Monitoring

// The card every diagnostics panel sits on: a rounded surface with a thin
// border, a header of icon, title and subtitle, an optional header action, and
// the panel's content under it.
RoundedBox {
    id: root
    property ColorScheme scheme: Theme.scheme
    property string iconName: Icons.info
    property string title
    property string subtitle
    property int subtitleLines: 2
    property Item headerAction: null
    default property alias content: body.data
    readonly property alias titleItem: titleText

    radius: 16
    exponent: 2
    color: scheme.surfaceContainerLow
    borderColor: scheme.outlineVariant
    borderWidth: 1
    implicitHeight: column.implicitHeight + 32

    Column {
        id: column
        x: 16
        y: 16
        width: root.width - 32
        spacing: 12

        Item {
            visible: root.title.length > 0
            width: column.width
            height: Math.max(headerIcon.height, texts.implicitHeight, actionHolder.height)
            Icon {
                id: headerIcon
                icon: root.iconName
                size: 24
                color: MonitoringRules.diagnosticsAccent
            }
            Column {
                id: texts
                x: headerIcon.width + 12
                width: parent.width - x - (actionHolder.width > 0 ? actionHolder.width + 8 : 0)
                spacing: 2
                M3Text {
                    id: titleText
                    objectName: "panelTitle"
                    width: parent.width
                    textStyle: "titleMedium"
                    text: root.title
                    color: root.scheme.onSurface
                    wrapMode: Text.Wrap
                }
                M3Text {
                    objectName: "panelSubtitle"
                    width: parent.width
                    visible: text.length > 0
                    textStyle: "bodySmall"
                    text: root.subtitle
                    color: root.scheme.onSurfaceVariant
                    wrapMode: Text.Wrap
                    maximumLineCount: root.subtitleLines
                    elide: Text.ElideRight
                }
            }
            Item {
                id: actionHolder
                anchors.right: parent.right
                width: root.headerAction ? root.headerAction.width : 0
                height: root.headerAction ? root.headerAction.height : 0
                children: root.headerAction ? [root.headerAction] : []
            }
        }

        Column {
            id: body
            width: column.width
            spacing: 12
        }
    }
}
