import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Dashboard

// A label above its value, white on the plan card.
Column {
    id: root
    required property string label
    required property string value
    property bool endAligned: false
    spacing: 2
    M3Text {
        width: root.width
        horizontalAlignment: root.endAligned ? Text.AlignRight : Text.AlignLeft
        textStyle: "labelMedium"
        color: DashboardRules.withAlpha(DashboardRules.onAccent, 0.72)
        elide: Text.ElideRight
        maximumLineCount: 1
        text: root.label
    }
    M3Text {
        objectName: "metricValue"
        width: root.width
        horizontalAlignment: root.endAligned ? Text.AlignRight : Text.AlignLeft
        textStyle: "titleMedium"
        fontWeight: Font.Black
        color: DashboardRules.onAccent
        elide: Text.ElideRight
        maximumLineCount: 1
        text: root.value
    }
}
