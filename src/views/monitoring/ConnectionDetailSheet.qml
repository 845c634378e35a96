import QtQuick
import QtQuick.Templates as T
import Quorvel.Widgets
import Quorvel.L10n

// Every known attribute of one connection record, label at the left and value at the
// right (right-aligned, wrapping), the proxy chain last as chips. The texts can be
// selected and copied. It shows the record as it was when opened.
AdaptiveSheetScaffold {
    id: root
    // {lines: [{labelKey, value}], chains: [...]}, from ConnectionsModel.detailOf.
    property var detail: ({ lines: [], chains: [] })
    readonly property var lines: (root.detail && root.detail.lines) ? root.detail.lines : []
    readonly property var chains: (root.detail && root.detail.chains) ? root.detail.chains : []

    scrollTarget: flick

    Flickable {
        id: flick
        objectName: "detailList"
        anchors.fill: parent
        contentHeight: column.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        T.ScrollBar.vertical: CommonScrollBar {}

        Column {
            id: column
            x: 16
            y: 12
            width: flick.width - 32
            spacing: 0
            Repeater {
                model: root.lines
                delegate: Item {
                    id: line
                    required property var modelData
                    readonly property bool isChains: modelData.labelKey === "proxyChains"
                    objectName: "detailLine_" + modelData.labelKey
                    width: column.width
                    implicitHeight: Math.max(label.implicitHeight, line.isChains ? chainFlow.implicitHeight
                                                                                 : value.implicitHeight) + 16
                    M3Text {
                        id: label
                        objectName: "detailLabel"
                        y: 8
                        width: Math.min(implicitWidth, line.width * 0.45)
                        wrapMode: Text.Wrap
                        scheme: root.scheme
                        textStyle: "bodyLarge"
                        text: L10n.tr(line.modelData.labelKey)
                    }
                    TextEdit {
                        id: value
                        objectName: "detailValue"
                        visible: !line.isChains
                        y: 8
                        x: label.width + 16
                        width: line.width - x
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.WrapAtWordBoundaryOrAnywhere
                        horizontalAlignment: TextEdit.AlignRight
                        text: line.modelData.value
                        color: root.scheme.onSurfaceVariant
                        selectionColor: root.scheme.primaryContainer
                        selectedTextColor: root.scheme.onPrimaryContainer
                        font.family: Theme.textFamily
                        font.pixelSize: Theme.typeScale.bodyMedium.size
                    }
                    Flow {
                        id: chainFlow
                        objectName: "detailChains"
                        visible: line.isChains
                        // As wide as the chips need, up to the room beside the label,
                        // and aligned to the end; the chips keep their order.
                        readonly property real naturalWidth: {
                            let w = 0
                            for (let i = 0; i < chainRepeater.count; ++i) {
                                const chip = chainRepeater.itemAt(i)
                                if (chip)
                                    w += chip.implicitWidth + (i > 0 ? spacing : 0)
                            }
                            return w
                        }
                        y: 8
                        width: Math.min(line.width - label.width - 16, naturalWidth)
                        x: line.width - width
                        spacing: 8
                        Repeater {
                            id: chainRepeater
                            model: line.isChains ? root.chains : []
                            delegate: CommonChip {
                                required property string modelData
                                objectName: "detailChain"
                                scheme: root.scheme
                                type: "action"
                                label: modelData
                            }
                        }
                    }
                }
            }
        }
    }
}
