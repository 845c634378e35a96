import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Settings

// "Resources": the four geo-data files the core's geo rules read, each with its address
// and a fetch of a fresh copy.
Item {
    id: root
    property int pageLabel: 7
    property ColorScheme scheme: Theme.scheme
    // Given by tests; the app's rows read the client's home folder.
    property string homeDir

    objectName: "resourcesView"

    CommonScaffold {
        anchors.fill: parent
        scheme: root.scheme
        title: (DialogTexts.revision, DialogTexts.tr("resources"))
        scrollTarget: list

        Flickable {
            id: list
            anchors.fill: parent
            contentHeight: rows.implicitHeight
            clip: true
            CommonScrollBar.vertical: CommonScrollBar {}
            FocusFollower { flickable: list }
            Column {
                id: rows
                width: list.width
                Repeater {
                    model: ["geoip", "geosite", "mmdb", "asn"]
                    Column {
                        required property string modelData
                        required property int index
                        width: rows.width
                        Rectangle {
                            visible: index > 0
                            width: parent.width
                            height: 1
                            color: Theme.scheme.outlineVariant
                        }
                        GeoDataListItem {
                            width: parent.width
                            geoKey: modelData
                            homeDir: root.homeDir
                        }
                    }
                }
            }
        }
    }
}
