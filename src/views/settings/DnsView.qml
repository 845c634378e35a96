import QtQuick
import Quorvel.Widgets
import Quorvel.State as QS
import Quorvel.Views.Settings

// "DNS": the DNS rows, and a reset that puts the whole section back to its default after a
// confirmation, leaving every other setting and the override switch as they were.
BaseScaffold {
    id: view
    function resetDns() {
        BaseNavigator.showDialog(view, "qrc:/Quorvel/Widgets/MessageDialog.qml", { props: {
            title: (DialogTexts.revision, DialogTexts.tr("reset")),
            text: (DialogTexts.revision, DialogTexts.tr("resetTip")) } }).then(answer => {
            if (answer === true)
                clash.patch({ dns: SettingsRules.defaultDns() })
        })
    }

    objectName: "dnsView"
    title: "DNS"
    color: Theme.pageBackground
    scrollTarget: dnsList
    actions: [
        CommonIconButton {
            objectName: "dnsResetButton"
            iconName: Icons.refresh
            scheme: view.scheme
            onClicked: view.resetDns()
        }
    ]

    QS.ProviderWatch { id: clash; provider: "patchClashConfigProvider" }
    DnsListView { id: dnsList; anchors.fill: parent }
}
