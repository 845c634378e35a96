import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.State as QS
import Quorvel.Views.Settings

// One geo-data file: its label, the local copy's size and age, its download address, and
// the chips that edit the address and fetch a fresh copy. While a fetch runs a ring with
// its progress stands in for the Sync chip; a failed or cut-short fetch keeps the old file.
Item {
    id: row
    required property string geoKey
    property ColorScheme scheme: Theme.scheme
    property string homeDir
    readonly property alias geo: geo
    readonly property var urls: watch.value === undefined ? undefined : watch.value.geoXUrl
    readonly property var url: urls === undefined ? undefined : urls[geoKey]

    function tr(key) {
        return (DialogTexts.revision, DialogTexts.tr(key))
    }
    function message(title, text) {
        return BaseNavigator.showDialog(row, messageDialog, { props: { title: title, text: text, cancelable: false } })
    }
    function editUrl() {
        const fallback = SettingsRules.defaultGeoUrls()[geoKey]
        BaseNavigator.showDialog(row, "qrc:/Quorvel/Widgets/InputDialog.qml", { props: {
            title: geo.label, value: url ?? "", resetValue: fallback,
            validator: t => SettingsRules.required(t, geo.label) } }).then(text => storeUrl(text))
    }
    function storeUrl(text) {
        if (text === undefined || text === null || text === url)
            return
        if (!SettingsRules.geoUrl(text)) {
            message(geo.label, "Invalid url")
            return
        }
        const next = Object.assign({}, urls)
        next[geoKey] = text
        watch.patch({ geoXUrl: next })
    }
    function sync() {
        if (!geo.updating && url !== undefined)
            geo.update(url)
    }

    objectName: "geo_" + geoKey
    implicitHeight: column.implicitHeight + 24
    visible: true

    QS.ProviderWatch { id: watch; provider: "patchClashConfigProvider" }
    GeoDataItem {
        id: geo
        key: row.geoKey
        homeDir: row.homeDir
        onUpdated: error => {
            if (error.length > 0)
                row.message(row.tr("tip"), error)
        }
    }
    // Re-read the file whenever the address changes, as the row redraws then.
    onUrlChanged: geo.refresh()

    ColumnLayout {
        id: column
        x: 16
        y: 12
        width: row.width - 32
        spacing: 2
        M3Text {
            objectName: "geoTitle"
            Layout.fillWidth: true
            textStyle: "bodyLarge"
            color: row.scheme.onSurface
            text: geo.label
        }
        ColumnLayout {
            Layout.fillWidth: true
            visible: row.url !== undefined
            spacing: 2
            M3Text {
                objectName: "geoFileInfo"
                Layout.fillWidth: true
                // One line high even while blank.
                Layout.preferredHeight: Theme.typeScale.bodyMedium.line
                textStyle: "bodyMedium"
                color: row.scheme.onSurfaceVariant
                elide: Text.ElideRight
                text: geo.fileInfo
            }
            M3Text {
                objectName: "geoUrl"
                Layout.fillWidth: true
                textStyle: "bodyMedium"
                color: Theme.withAlpha(row.scheme.onSurfaceVariant, 0.7)
                wrapMode: Text.WrapAnywhere
                text: row.url ?? ""
            }
            Flow {
                Layout.fillWidth: true
                Layout.topMargin: 6
                spacing: 8
                CommonChip {
                    objectName: "editChip"
                    scheme: row.scheme
                    avatar: Icons.edit
                    label: row.tr("edit")
                    onClicked: row.editUrl()
                    // Enter presses the focused chip, as Space does.
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                }
                CommonChip {
                    objectName: "syncChip"
                    scheme: row.scheme
                    visible: !geo.updating
                    avatar: Icons.sync
                    label: row.tr("sync")
                    onClicked: row.sync()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                }
                SettingsSpinner {
                    objectName: "syncRing"
                    visible: geo.updating
                    width: 30
                    height: 30
                    strokeWidth: 3
                    scheme: row.scheme
                    progress: geo.progress
                }
            }
        }
    }
    Component { id: messageDialog; MessageDialog {} }
}
