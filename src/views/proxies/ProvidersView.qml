import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Proxies
import Quorvel.L10n

// The external providers of the running configuration: proxy providers, then rule
// providers, each row with its last update, its entry count and usage, an Upload chip
// to load a local file into it and, for a provider fetched from an address, a Sync chip
// (a spinner while it updates). The frame's sync action updates them all.
AdaptiveSheetScaffold {
    id: sheet
    objectName: "providersView"
    property ProvidersModel providers: ownModel
    title: L10n.tr("providers")
    actions: [{ icon: Icons.sync, onPressed: function() { sheet.providers.updateAll() } }]
    scrollTarget: list

    ProvidersModel { id: ownModel }

    ListView {
        id: list
        objectName: "providersList"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: sheet.providers
        activeFocusOnTab: false
        bottomMargin: 16
        section.property: "providerType"
        section.delegate: ListHeader {
            required property string section
            objectName: "providersSection_" + section
            width: list.width
            scheme: sheet.scheme
            title: L10n.tr(section === "Proxy" ? "proxyProviders" : "ruleProviders")
            isFirst: section === "Proxy"
        }
        delegate: Item {
            id: row
            required property string name
            required property string providerType
            required property string desc
            required property bool http
            required property bool updating
            required property var subscription
            objectName: "provider_" + name
            width: ListView.view.width
            height: column.implicitHeight + 8

            Column {
                id: column
                x: 16
                y: 4
                width: row.width - 32
                M3Text {
                    objectName: "providerName"
                    width: parent.width
                    textStyle: "bodyLarge"
                    text: row.name
                    color: sheet.scheme.onSurface
                }
                Item { width: 1; height: 4 }
                M3Text {
                    objectName: "providerDesc"
                    visible: row.desc.length > 0
                    width: parent.width
                    textStyle: "bodyMedium"
                    text: row.desc
                    wrapMode: Text.Wrap
                    color: sheet.scheme.onSurfaceVariant
                }
                Item { width: 1; height: 4 }
                SubscriptionInfoView {
                    objectName: "providerUsage"
                    visible: row.subscription !== null && line.visible
                    width: parent.width
                    scheme: sheet.scheme
                    upload: row.subscription?.upload ?? 0
                    download: row.subscription?.download ?? 0
                    total: row.subscription?.total ?? 0
                    expire: row.subscription?.expire ?? 0
                }
                Item { width: 1; height: 8 }
                Flow {
                    width: parent.width
                    spacing: 12
                    CommonChip {
                        objectName: "providerUpload"
                        scheme: sheet.scheme
                        avatar: Icons.upload
                        label: L10n.tr("upload")
                        onClicked: sheet.providers.sideLoad(row.name)
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                    }
                    CommonChip {
                        objectName: "providerSync"
                        visible: row.http && !row.updating
                        scheme: sheet.scheme
                        avatar: Icons.sync
                        label: L10n.tr("sync")
                        onClicked: sheet.providers.updateOne(row.name)
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                    }
                    Item {
                        objectName: "providerUpdating"
                        visible: row.http && row.updating
                        width: 30
                        height: 30
                        CommonCircleLoading {
                            anchors.fill: parent
                            anchors.margins: 2
                        }
                    }
                }
                Item { width: 1; height: 4 }
            }
        }
    }
}
