import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Home
import Quorvel.Views.Tools

// "About": the product, its version and tagline, the provider's website and the manual
// update check. Five quick taps on the header switch developer mode on.
BaseScaffold {
    id: page
    objectName: "aboutView"
    function tr(key) {
        return (DialogTexts.revision, DialogTexts.tr(key))
    }
    title: tr("about")
    color: Theme.pageBackground
    scrollTarget: list

    DeveloperModeDetector {
        id: detector
        onTriggered: ToolsEffects.enableDeveloperMode()
    }

    Flickable {
        id: list
        objectName: "aboutList"
        anchors.fill: parent
        contentHeight: content.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        CommonScrollBar.vertical: CommonScrollBar {}

        Column {
            id: content
            y: 16
            width: list.width

            Column {
                x: 16
                width: content.width - 32
                spacing: 24
                Flow {
                    id: header
                    objectName: "aboutHeader"
                    width: parent.width
                    spacing: 16
                    Item {
                        width: 88
                        height: 88
                        AppIcon {
                            x: 12
                            y: 12
                            width: 64
                            height: 64
                            source: "qrc:/quorvel/images/icon.png"
                        }
                    }
                    Column {
                        width: Math.min(implicitWidth, header.width)
                        M3Text {
                            objectName: "productName"
                            width: Math.min(implicitWidth, header.width)
                            wrapMode: Text.Wrap
                            scheme: page.scheme
                            textStyle: "headlineSmall"
                            color: page.scheme.onSurface
                            text: "Quorvel"
                        }
                        M3Text {
                            objectName: "version"
                            scheme: page.scheme
                            textStyle: "labelLarge"
                            color: page.scheme.onSurfaceVariant
                            text: ToolsEffects.version
                        }
                    }
                    TapHandler { onTapped: detector.handleTap() }
                }
                M3Text {
                    objectName: "tagline"
                    width: parent.width
                    wrapMode: Text.Wrap
                    scheme: page.scheme
                    textStyle: "bodySmall"
                    color: page.scheme.onSurfaceVariant
                    text: "Quorvel-企业级匿名网络加速服务提供商"
                }
            }
            Item { width: 1; height: 12 }
            SettingsSection {
                width: content.width
                scheme: page.scheme
                separated: false
                ListItem {
                    objectName: "websiteRow"
                    focusPolicy: Qt.StrongFocus
                    width: parent ? parent.width : 0
                    visible: ToolsRules.isOpenableUrl(ToolsEffects.websiteUrl)
                    scheme: page.scheme
                    title: ToolsRules.unicodeHost(ToolsEffects.websiteUrl)
                    subtitle: "官方网站"
                    leading: Component { Icon { scheme: page.scheme; icon: Icons.cloud; color: page.scheme.primary } }
                    trailing: Component { Icon { scheme: page.scheme; icon: Icons.openInNew } }
                    onTapped: ToolsRules.openUrl(ToolsEffects.websiteUrl)
                }
                ListItem {
                    objectName: "updateRow"
                    focusPolicy: Qt.StrongFocus
                    width: parent ? parent.width : 0
                    scheme: page.scheme
                    title: page.tr("checkUpdate")
                    leading: Component { Icon { scheme: page.scheme; icon: Icons.update; color: page.scheme.primary } }
                    onTapped: ToolsEffects.checkUpdate()
                }
            }
        }
    }
}
