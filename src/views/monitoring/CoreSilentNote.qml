import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Monitoring

// Shown above the connections list while fetches fail: the list keeps its last
// content, and without this note it would look current.
M3Text {
    id: root
    required property int failures
    required property string message

    visible: MonitoringRules.coreNotAnswering(root.failures)
    text: root.message
    wrapMode: Text.Wrap
    elide: Text.ElideNone
    textStyle: "bodyMedium"
    color: root.scheme.error
}
