import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets

// Every kit component in its main states, on one page: the pixel tests load it, and it
// is the place to look at the kit in light and dark, at each text scale and width.
Item {
    id: root
    property bool dark: false
    property real textScale: 1.0
    property string seed: "#2F8AF7"
    property string variant: "content"
    property bool loading: true
    readonly property ColorScheme scheme: Theme.scheme
    width: 1000
    height: 1400

    Binding { target: Theme.scheme; property: "dark"; value: root.dark }
    Binding { target: Theme.scheme; property: "seed"; value: root.seed }
    Binding { target: Theme.scheme; property: "variant"; value: root.variant }
    Binding { target: Theme; property: "textScale"; value: root.textScale }

    CommonScaffold {
        id: scaffold
        objectName: "scaffold"
        anchors.fill: parent
        title: "Gallery"
        autoAddSearch: true
        isLoading: root.loading
        scrollTarget: flick
        actions: [
            CommonIconButton { objectName: "actionSettings"; iconName: Icons.settings; iconColor: scaffold.searching ? "transparent" : (root.dark ? root.scheme.onSurface : "#2F8AF7") }
        ]
        floatingActionButton: CommonFloatingActionButton { objectName: "fab"; iconName: Icons.add; label: "New profile" }
        Component.onCompleted: { addKeyword("DIRECT"); addKeyword("proxy 🇯🇵") }

        Flickable {
            id: flick
            anchors.fill: parent
            contentHeight: content.implicitHeight + 96
            CommonScrollBar.vertical: CommonScrollBar {}

            ColumnLayout {
                id: content
                width: flick.width
                spacing: 0

                ListHeader { Layout.fillWidth: true; title: "Controls"; isFirst: true }
                Flow {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    spacing: 12
                    FilledTonalButton { objectName: "tonalButton"; text: "Tonal" }
                    FilledTonalButton { text: "Compact"; compact: true }
                    CommonIconButton { iconName: Icons.refresh }
                    CommonSwitch { objectName: "switchOff" }
                    CommonSwitch { objectName: "switchOn"; checked: true }
                    CommonCheckBox { objectName: "checkOff" }
                    CommonCheckBox { objectName: "checkOn"; checked: true }
                    CommonChip { objectName: "chipAction"; label: "Action"; avatar: Icons.bolt }
                    CommonChip { label: "Delete"; type: "delete" }
                    SelectIcon { objectName: "selectIcon"; y: 8 }
                    CommonExpandIcon { y: 8; expand: true }
                    CommonCircleLoading { objectName: "loading" }
                    CommonTargetIcon { objectName: "targetIconEmpty"; y: 4; width: 32; height: 32 }
                    CommonTargetIcon {
                        objectName: "targetIconEmbedded"
                        y: 4
                        width: 32
                        height: 32
                        src: "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAgAAAAICAYAAADED76LAAAAEklEQVR4nGN4amn6Hx9mGBkKAI48lIEcC5dlAAAAAElFTkSuQmCC"
                    }
                }

                ListHeader { Layout.fillWidth: true; title: "List items" }
                ListItem { Layout.fillWidth: true; title: "Plain row"; subtitle: "Opens something when tapped" }
                ListItem {
                    id: switchRow
                    objectName: "switchRow"
                    Layout.fillWidth: true
                    kind: "switch"
                    title: "Allow LAN"
                    onSwitched: value => checked = value
                }
                ListItem { id: radioRow; Layout.fillWidth: true; kind: "radio"; title: "Radio row"; checked: true }
                Column {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.topMargin: 8
                    spacing: 2
                    DecorationListItem { objectName: "decorationStart"; width: parent.width; position: "start"; title: "First of group"; subtitle: "rounded top" }
                    DecorationListItem { objectName: "decorationMiddle"; width: parent.width; position: "middle"; title: "Middle"; isSelected: true }
                    DecorationListItem { objectName: "decorationEnd"; width: parent.width; position: "end"; title: "Last of group"; isInvalid: true }
                }

                ListHeader { Layout.fillWidth: true; title: "Cards" }
                Flow {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    spacing: 12
                    CommonCard {
                        objectName: "cardPlain"; width: 180; height: 96
                        info: ({ label: "Plain", icon: Icons.dashboard })
                        M3Text { x: 16; text: "Outlined card"; color: parent.parent ? root.scheme.onSurfaceVariant : "black" }
                    }
                    CommonCard { objectName: "cardPlainSelected"; width: 180; height: 96; isSelected: true; info: ({ label: "Selected", icon: Icons.check }) }
                    CommonCard { objectName: "cardFilled"; type: "filled"; width: 180; height: 96; info: ({ label: "Filled", icon: Icons.storage }) }
                    CommonCard { objectName: "cardInvalid"; type: "filled"; width: 180; height: 96; isInvalid: true; info: ({ label: "Invalid", icon: Icons.error }) }
                    CommonCard { objectName: "cardDisabled"; width: 180; height: 96; tappable: false; info: ({ label: "Not tappable", icon: Icons.lock }) }
                }

                ListHeader { Layout.fillWidth: true; title: "Colour schemes" }
                Flow {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    spacing: 12
                    ColorSchemeBox { objectName: "schemeBoxBlue"; primaryColor: "#2F8AF7"; isSelected: true }
                    ColorSchemeBox { objectName: "schemeBoxPurple"; primaryColor: "#665390" }
                    ColorSchemeBox { primaryColor: "#ABD397" }
                    ColorSchemeBox { objectName: "schemeBoxSystem" }
                }

                ListHeader { Layout.fillWidth: true; title: "Palette and effects" }
                Flow {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    spacing: 16
                    Palette { objectName: "palette"; width: 250; height: 250; color: "#2F8AF7" }
                    Column {
                        spacing: 8
                        DisabledMask {
                            objectName: "disabledMask"
                            status: true
                            RoundedBox { objectName: "maskedBox"; width: 120; height: 48; radius: 12; color: root.scheme.primary }
                        }
                        SettingInfoCard { tileInfo: ({ label: "System proxy", icon: Icons.lan }); isSelected: true }
                        SettingTextCard { label: "Rule" }
                        SubscriptionInfoView { objectName: "usage"; width: 240; upload: 512 * 1048576; download: 1024 * 1048576; total: 4 * 1073741824; expire: 0 }
                    }
                }
                SettingsSection {
                    Layout.fillWidth: true
                    title: "Section"
                    ListItem { width: parent.width; title: "Log level"; subtitle: "info" }
                    ListItem { width: parent.width; kind: "switch"; title: "IPv6"; checked: true }
                }
                MoreActionButton { Layout.fillWidth: true; Layout.topMargin: 8; label: "More settings" }
                CommonSelectedListItem { Layout.fillWidth: true; title: "Selectable row"; isSelected: true }

                ListHeader { Layout.fillWidth: true; title: "Text" }
                EmojiText {
                    Layout.leftMargin: 16
                    textStyle: "bodyLarge"
                    plainText: "Tokyo 🇯🇵 node 👍 中文标题"
                }
                M3Text { Layout.leftMargin: 16; textStyle: "titleLarge"; text: "Title large 标题" }
                M3Text { Layout.leftMargin: 16; textStyle: "bodySmall"; mono: true; text: "mixed-port: 7890" }

                NullStatus {
                    objectName: "nullStatus"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 300
                    label: "No profile yet"
                }

                // Navigation components (sheets, dialogs, popups).
                NavigationGallery { Layout.fillWidth: true }
                // Tab bar, charts, input dialogs and input pages.
                ListHeader { objectName: "inputsSection"; Layout.fillWidth: true; title: "Tab bar and charts" }
                RoundedBox {
                    objectName: "tabBarTrack"
                    Layout.leftMargin: 16
                    implicitWidth: tabBar.implicitWidth + 8
                    implicitHeight: tabBar.implicitHeight + 8
                    radius: 12
                    color: root.scheme.surfaceContainerHighest
                    CommonTabBar {
                        id: tabBar
                        objectName: "tabBar"
                        x: 4
                        y: 4
                        segments: ["rule", "global", "direct"]
                        textBuilder: value => value === "rule" ? "Rule" : (value === "global" ? "Global" : "Direct")
                        groupValue: "global"
                        thumbColor: root.scheme.primary
                        selectedTextColor: root.scheme.onPrimary
                        onValueChanged: value => groupValue = value
                    }
                }
                Flow {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.topMargin: 12
                    spacing: 16
                    RoundedBox {
                        width: 320
                        height: 140
                        radius: 12
                        color: root.scheme.surfaceContainer
                        LineChart {
                            objectName: "lineChart"
                            anchors.fill: parent
                            anchors.topMargin: 16
                            color: root.scheme.primary
                            points: [{ x: 0, y: 2 }, { x: 1, y: 8 }, { x: 2, y: 4 }, { x: 3, y: 9 }, { x: 4, y: 3 }, { x: 5, y: 6 }]
                        }
                    }
                    DonutChart {
                        objectName: "donutChart"
                        width: 140
                        height: 140
                        textScale: Theme.textScale
                        chartData: [{ value: 700, color: root.scheme.primary },
                                    { value: 200, color: root.scheme.tertiary },
                                    { value: 100, color: root.scheme.secondaryContainer }]
                    }
                }
                ListHeader { Layout.fillWidth: true; title: "Input rows" }
                ListItem {
                    objectName: "inputRow"
                    Layout.fillWidth: true
                    kind: "input"
                    title: "Mixed port"
                    subtitle: inputValue
                    inputValue: "7890"
                    resetValue: "7890"
                    validator: text => /^\d+$/.test(text) ? null : "Not a number"
                    onChanged: value => { if (value !== undefined) inputValue = value }
                }
                ListItem {
                    objectName: "optionsRow"
                    Layout.fillWidth: true
                    kind: "options"
                    title: "Log level"
                    subtitle: optionValue
                    options: ["debug", "info", "warning", "error", "silent"]
                    optionValue: "info"
                    onChanged: value => { if (value !== undefined) optionValue = value }
                }
            }
        }
    }
}
