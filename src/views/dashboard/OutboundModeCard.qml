import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets
import Quorvel.Enums
import Quorvel.L10n
import Quorvel.Views.Dashboard

// Three radio rows, rule, global and direct; choosing one changes the mode.
CardFrame {
    id: card
    required property DashboardCardsState cards
    objectName: "card_outboundMode"
    rows: 2
    label: L10n.tr("outboundMode")
    iconName: Icons.swapHoriz

    Column {
        id: column
        anchors.fill: parent
        anchors.bottomMargin: 8
        readonly property real rowHeight: DashboardRules.modeRowHeight(height, Theme.measure.bodyMediumHeight)
        Repeater {
            model: [{ mode: Enums.Mode.rule, key: "rule" }, { mode: Enums.Mode.global, key: "global" },
                    { mode: Enums.Mode.direct, key: "direct" }]
            delegate: T.AbstractButton {
                id: row
                required property var modelData
                readonly property bool selected: card.cards.mode === modelData.mode
                objectName: "modeRow_" + modelData.key
                width: column.width
                height: column.rowHeight
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.RadioButton
                Accessible.name: L10n.tr(modelData.key)
                Accessible.checked: selected
                Keys.onReturnPressed: row.clicked()
                Keys.onEnterPressed: row.clicked()
                onClicked: card.cards.changeMode(modelData.mode)
                // No splash, highlight or hover tint: the radio mark tells the state.
                background: FocusRing {
                    scheme: card.scheme
                    anchors.margins: 0
                    shapeRadius: 8
                    shown: row.visualFocus
                }
                contentItem: Row {
                    leftPadding: Theme.mAp(16) - 4
                    spacing: 8
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        size: 20
                        icon: row.selected ? Icons.radioButtonChecked : Icons.radioButtonUnchecked
                        color: row.selected ? card.scheme.primary : card.scheme.onSurfaceVariant
                    }
                    M3Text {
                        anchors.verticalCenter: parent.verticalCenter
                        textStyle: "bodyMedium"
                        color: card.scheme.onSurface
                        text: L10n.tr(row.modelData.key)
                    }
                }
            }
        }
    }
}
