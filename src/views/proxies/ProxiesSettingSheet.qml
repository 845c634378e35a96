import QtQuick
import Quorvel.Widgets
import Quorvel.State as QS
import Quorvel.L10n

// How the proxies page shows its groups: layout, order, density, card size and, for the
// list layout, the group icons. Every choice is stored at once in the settings.
Flickable {
    id: sheet
    objectName: "proxiesSettingSheet"
    property ColorScheme scheme: Theme.scheme
    readonly property var style: styleWatch.value ?? ({})

    contentHeight: column.implicitHeight + 16
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    QS.ProviderWatch { id: styleWatch; provider: "proxiesStyleSettingProvider" }

    // Enum values cross as ints, in the order of their declaration.
    readonly property var sections: [
        { key: "style", field: "type", info: true, cards: [
            { label: "tab", icon: Icons.gridView }, { label: "list", icon: Icons.viewList }] },
        { key: "sort", field: "sortType", info: true, cards: [
            { label: "defaultText", icon: Icons.sort }, { label: "delay", icon: Icons.networkCheck },
            { label: "name", icon: Icons.textFields }] },
        { key: "layout", field: "layout", info: false, cards: [
            { label: "loose" }, { label: "standard" }, { label: "tight" }] },
        { key: "size", field: "cardType", info: false, cards: [
            { label: "expand" }, { label: "shrink" }, { label: "min" }] },
        { key: "iconStyle", field: "iconStyle", info: false, listOnly: true, cards: [
            { label: "none" }, { label: "standard" }, { label: "onlyIcon" }] },
    ]

    function choose(field, value) {
        if (sheet.style[field] === value)
            return
        const patch = {}
        patch[field] = value
        styleWatch.patch(patch)
    }

    Column {
        id: column
        objectName: "sections"
        width: sheet.width
        Repeater {
            model: sheet.sections
            delegate: Column {
                id: section
                required property var modelData
                required property int index
                objectName: "section_" + modelData.key
                width: column.width
                visible: !modelData.listOnly || (sheet.style.type ?? 0) === 1
                ListHeader {
                    width: parent.width
                    title: L10n.tr(section.modelData.key)
                    isFirst: section.index === 0
                }
                ListView {
                    width: parent.width
                    height: 56
                    orientation: ListView.Horizontal
                    leftMargin: 16
                    rightMargin: 16
                    spacing: 8
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    model: section.modelData.cards
                    delegate: Loader {
                        id: card
                        required property var modelData
                        required property int index
                        readonly property bool chosen: (sheet.style[section.modelData.field] ?? 0) === index
                        objectName: "card_" + section.modelData.key + "_" + modelData.label
                        sourceComponent: section.modelData.info ? infoCard : textCard
                        Component {
                            id: infoCard
                            SettingInfoCard {
                                isSelected: card.chosen
                                tileInfo: ({ label: L10n.tr(card.modelData.label), icon: card.modelData.icon })
                                onClicked: sheet.choose(section.modelData.field, card.index)
                                Keys.onReturnPressed: clicked()
                                Keys.onEnterPressed: clicked()
                            }
                        }
                        Component {
                            id: textCard
                            SettingTextCard {
                                isSelected: card.chosen
                                label: L10n.tr(card.modelData.label)
                                onClicked: sheet.choose(section.modelData.field, card.index)
                                Keys.onReturnPressed: clicked()
                                Keys.onEnterPressed: clicked()
                            }
                        }
                    }
                }
            }
        }
    }
}
