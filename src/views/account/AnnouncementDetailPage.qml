import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets

// "公告详情": one notice in full, its cleaned content in a large body style with a
// line height of 1.65.
CommonScaffold {
    id: page
    objectName: "announcementDetailPage"
    property string noticeTitle
    property string dateText
    property string content
    title: "公告详情"

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ColumnLayout {
            id: column
            x: (scroller.width - width) / 2
            y: 24
            width: Math.min(760, scroller.width - 48)
            spacing: 12
            M3Text {
                objectName: "detailTitle"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                textStyle: "headlineSmall"
                fontWeight: Font.Black
                color: page.scheme.onSurface
                text: page.noticeTitle
            }
            M3Text {
                objectName: "detailDate"
                Layout.fillWidth: true
                visible: page.dateText.length > 0
                textStyle: "bodySmall"
                color: page.scheme.onSurfaceVariant
                text: page.dateText
            }
            M3Text {
                objectName: "detailContent"
                Layout.fillWidth: true
                Layout.topMargin: 8
                wrapMode: Text.Wrap
                elide: Text.ElideNone
                textFormat: Text.PlainText
                textStyle: "bodyLarge"
                // 1.65 times the size, in whole pixels like every line of the type scale.
                lineHeight: Math.round(styleSpec.size * 1.65)
                color: page.scheme.onSurface
                text: page.content
            }
        }
    }
}
