import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Settings

// "Advanced configuration": the way into the network and DNS settings, the global added
// rules and the saved override scripts. Each row opens its page in full; none takes a
// result back.
BaseScaffold {
    id: view
    function tr(key) {
        return (DialogTexts.revision, DialogTexts.tr(key))
    }

    // The overrides area's pages, by address so this module does not import that one.
    readonly property url addedRulesUrl: "qrc:/Quorvel/Views/Overrides/GlobalRulesView.qml"
    readonly property url scriptsUrl: "qrc:/Quorvel/Views/Overrides/ScriptsView.qml"

    objectName: "advancedConfigView"
    title: tr("advancedConfig")
    color: Theme.pageBackground

    Column {
        id: rows
        anchors.left: parent.left
        anchors.right: parent.right
        ListItem {
            objectName: "networkRow"; width: rows.width; scheme: view.scheme; focusPolicy: Qt.StrongFocus
            kind: "open"; title: view.tr("network"); subtitle: view.tr("networkDesc"); page: networkPage
            leading: Component { Icon { icon: Icons.vpnKey } }
        }
        Rectangle { width: rows.width; height: 1; color: view.scheme.outlineVariant }
        ListItem {
            objectName: "dnsRow"; width: rows.width; scheme: view.scheme; focusPolicy: Qt.StrongFocus
            kind: "open"; title: "DNS"; subtitle: view.tr("dnsDesc"); page: dnsPage
            leading: Component { Icon { icon: Icons.dns } }
        }
        Rectangle { width: rows.width; height: 1; color: view.scheme.outlineVariant }
        ListItem {
            id: addedRulesRow; objectName: "addedRulesRow"; width: rows.width; scheme: view.scheme; focusPolicy: Qt.StrongFocus
            title: view.tr("addedRules"); subtitle: view.tr("controlGlobalAddedRules")
            onTapped: BaseNavigator.push(addedRulesRow, view.addedRulesUrl, {})
            leading: Component { Icon { icon: Icons.article } }
        }
        Rectangle { width: rows.width; height: 1; color: view.scheme.outlineVariant }
        ListItem {
            id: scriptsRow; objectName: "scriptsRow"; width: rows.width; scheme: view.scheme; focusPolicy: Qt.StrongFocus
            title: view.tr("script"); subtitle: view.tr("overrideScript")
            onTapped: BaseNavigator.push(scriptsRow, view.scriptsUrl, {})
            leading: Component { Icon { icon: Icons.bolt } }
        }
    }

    Component {
        id: networkPage
        BaseScaffold {
            objectName: "networkPage"
            title: (DialogTexts.revision, DialogTexts.tr("network"))
            color: Theme.pageBackground
            NetworkListView { anchors.fill: parent }
        }
    }
    Component { id: dnsPage; DnsView {} }
}
