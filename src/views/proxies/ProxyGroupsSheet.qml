import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Proxies
import Quorvel.L10n

// The shown groups as cards in centred runs, the current one selected; a tap chooses that
// group. The proxies page opens it from the tab bar when the tabs do not fit.
AdaptiveSheetScaffold {
    id: frame
    objectName: "proxyGroupsSheet"
    // The shown groups (a ProxyGroupsModel) and the name of the current one.
    property var groups: null
    property string currentName
    signal chosen(string name)

    title: L10n.tr("proxyGroup")
    scrollTarget: flick

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: cards.height + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // The cards wrap in runs at the sheet's width, each run centred.
        Item {
            id: cards
            objectName: "groupCards"
            x: 16
            y: 16
            width: flick.width - 32
            onWidthChanged: Qt.callLater(cards.place)
            function place() {
                const sizes = []
                for (let i = 0; i < repeater.count; ++i) {
                    const card = repeater.itemAt(i)
                    if (!card)
                        return
                    sizes.push(Qt.size(card.width, card.height))
                }
                const wrap = ProxiesRules.centredWrap(sizes, cards.width, 8)
                for (let i = 0; i < sizes.length; ++i) {
                    repeater.itemAt(i).x = wrap.positions[i].x
                    repeater.itemAt(i).y = wrap.positions[i].y
                }
                cards.height = wrap.height
            }
            Repeater {
                id: repeater
                model: frame.groups
                onCountChanged: Qt.callLater(cards.place)
                delegate: SettingTextCard {
                    required property string name
                    objectName: "groupCard_" + name
                    scheme: frame.scheme
                    label: name
                    width: Math.min(implicitWidth, cards.width)
                    isSelected: name === frame.currentName
                    onClicked: frame.chosen(name)
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    onWidthChanged: Qt.callLater(cards.place)
                    onHeightChanged: Qt.callLater(cards.place)
                }
            }
        }
    }
}
