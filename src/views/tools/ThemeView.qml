import QtQuick
import Quorvel.Widgets
import Quorvel.Enums
import Quorvel.Views.Tools
import Quorvel.State as QS

// "Theme": theme mode, the palette of seed colours with the primary colour and the scheme
// variant, pure black and text scaling. Every write replaces only its own fields; the
// theme manager repaints the whole client from them at once.
BaseScaffold {
    id: page
    objectName: "themeView"
    function tr(key) {
        return (DialogTexts.revision, DialogTexts.tr(key))
    }
    readonly property var props: themeSettings.value
    // The colour marked for removal (an ARGB number), or undefined outside removal mode.
    property var marked: undefined
    readonly property bool removalMode: marked !== undefined

    title: tr("theme")
    color: Theme.pageBackground
    scrollTarget: list

    QS.ProviderWatch { id: themeSettings; provider: "themeSettingProvider" }
    QS.ProviderWatch { id: systemSeed; provider: "systemSeedColorProvider" }

    // Back in removal mode only leaves removal mode.
    CommonPopScope {
        active: page.removalMode
        popGuard: () => {
            page.marked = undefined
            return false
        }
    }

    function patch(fields) {
        themeSettings.patch(fields)
    }
    function handleAdd(context) {
        BaseNavigator.showDialog(context, paletteDialog, { props: {
            startColor: ToolsRules.paletteStart(props?.primaryColor, systemSeed.value ?? ToolsRules.defaultPrimaryColor) } })
            .then(value => {
                if (value === undefined || value === null)
                    return
                const next = ToolsRules.addColor(props.primaryColors, value)
                if (next === undefined)
                    ToolsEffects.toast(DialogTexts.format("existsTip", tr("colorSchemes")))
                else
                    patch({ primaryColors: next })
            })
    }
    function handleDel(context) {
        const colour = marked
        BaseNavigator.showDialog(context, "qrc:/Quorvel/Widgets/MessageDialog.qml",
                                 { props: { text: DialogTexts.format("deleteTip", tr("colorSchemes")) } })
            .then(ok => {
                if (ok !== true)
                    return
                patch(ToolsRules.deleteColor(page.props, colour))
                page.marked = undefined
            })
    }
    function handleReset(context) {
        BaseNavigator.showDialog(context, "qrc:/Quorvel/Widgets/MessageDialog.qml",
                                 { props: { text: tr("resetTip") } })
            .then(ok => {
                if (ok === true)
                    patch(ToolsRules.resetPalette())
            })
    }
    function handleChangeSchemeVariant(context) {
        BaseNavigator.showDialog(context, "qrc:/Quorvel/Widgets/OptionsDialog.qml", { props: {
            title: tr("colorSchemes"), options: ToolsRules.schemeVariants, value: props?.schemeVariant,
            textBuilder: v => page.tr(ToolsRules.variantKey(v)) } })
            .then(v => {
                if (v !== undefined && v !== null)
                    patch({ schemeVariant: v })
            })
    }

    Component { id: paletteDialog; PaletteDialog {} }

    Flickable {
        id: list
        objectName: "themeList"
        anchors.fill: parent
        contentHeight: content.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        CommonScrollBar.vertical: CommonScrollBar {}

        Column {
            id: content
            width: list.width
            spacing: 16

            ItemCard {
                objectName: "themeModeCard"
                width: content.width
                scheme: page.scheme
                info: ({ label: page.tr("themeMode"), icon: Icons.lightMode })
                Flickable {
                    width: parent.width
                    height: 56
                    contentWidth: modes.width + 32
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    Row {
                        id: modes
                        x: 16
                        height: parent.height
                        spacing: 16
                        Repeater {
                            model: [
                                { mode: Enums.ThemeMode.system, icon: Icons.tune, key: "auto" },
                                { mode: Enums.ThemeMode.light, icon: Icons.lightMode, key: "light" },
                                { mode: Enums.ThemeMode.dark, icon: Icons.darkMode, key: "dark" }
                            ]
                            CommonCard {
                                required property var modelData
                                objectName: "themeMode_" + modelData.key
                                height: modes.height
                                width: modeRow.implicitWidth + 32
                                scheme: page.scheme
                                isSelected: page.props?.themeMode === modelData.mode
                                onClicked: page.patch({ themeMode: modelData.mode })
                                Row {
                                    id: modeRow
                                    x: 16
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 8
                                    Icon { scheme: page.scheme; icon: modelData.icon; color: page.scheme.primary }
                                    M3Text {
                                        anchors.verticalCenter: parent.verticalCenter
                                        scheme: page.scheme
                                        textStyle: "bodyLarge"
                                        color: page.scheme.onSurface
                                        text: page.tr(modelData.key)
                                    }
                                }
                            }
                        }
                    }
                }
            }

            ItemCard {
                id: colourCard
                objectName: "primaryColorCard"
                width: content.width
                scheme: page.scheme
                info: ({ label: page.tr("themeColor"), icon: Icons.palette })
                actions: [
                    CommonFilledButton {
                        objectName: "variantButton"
                        visible: !page.removalMode
                        scheme: page.scheme
                        compact: true
                        text: page.props ? page.tr(ToolsRules.variantKey(page.props.schemeVariant)) : ""
                        onClicked: page.handleChangeSchemeVariant(page)
                    },
                    CommonFilledButton {
                        objectName: "cancelRemovalButton"
                        visible: page.removalMode
                        scheme: page.scheme
                        compact: true
                        text: page.tr("cancel")
                        onClicked: page.marked = undefined
                    },
                    TonalIconButton {
                        objectName: "resetButton"
                        visible: !page.removalMode && page.props !== undefined
                                 && !ToolsRules.isPaletteDefault(page.props)
                        scheme: page.scheme
                        iconName: Icons.refresh
                        iconSize: 20
                        iconPadding: 4
                        onClicked: page.handleReset(page)
                    }
                ]
                Item {
                    id: gridBox
                    readonly property var grid: ToolsRules.colorGrid(width)
                    readonly property var cells: [null].concat(page.props?.primaryColors ?? [])
                                                  .concat(page.removalMode ? [] : ["add"])
                    x: 16
                    width: colourCard.width - 32
                    height: grid.side * Math.ceil(cells.length / grid.columns)
                            + 16 * Math.max(0, Math.ceil(cells.length / grid.columns) - 1)
                    Repeater {
                        model: gridBox.cells
                        Item {
                            id: cell
                            required property var modelData
                            required property int index
                            readonly property bool isAdd: modelData === "add"
                            objectName: isAdd ? "addCell" : "colorCell" + index
                            x: (index % gridBox.grid.columns) * (gridBox.grid.side + 16)
                            y: Math.floor(index / gridBox.grid.columns) * (gridBox.grid.side + 16)
                            width: gridBox.grid.side
                            height: gridBox.grid.side
                            EffectGestureDetector {
                                objectName: "cellGesture" + cell.index
                                anchors.fill: parent
                                visible: !cell.isAdd
                                onLongPressed: page.marked = cell.modelData === null ? undefined : cell.modelData
                                ColorSchemeBox {
                                    width: cell.width
                                    height: cell.height
                                    scheme: page.scheme
                                    primaryColor: cell.modelData === null || cell.isAdd ? undefined
                                                  : ToolsRules.color(cell.modelData)
                                    isSelected: !cell.isAdd && ToolsRules.sameColor(cell.modelData, page.props?.primaryColor)
                                    onClicked: {
                                        page.marked = undefined
                                        page.patch({ primaryColor: cell.modelData })
                                    }
                                }
                            }
                            TonalIconButton {
                                objectName: "deleteButton" + cell.index
                                visible: page.removalMode && !cell.isAdd && cell.modelData === page.marked
                                anchors.centerIn: parent
                                scheme: page.scheme
                                iconName: Icons.trash
                                iconColor: page.scheme.primary
                                iconSize: 30
                                iconPadding: 12
                                onClicked: page.handleDel(cell)
                            }
                            TonalIconButton {
                                objectName: "addButton"
                                visible: cell.isAdd
                                anchors.fill: parent
                                anchors.margins: 4
                                scheme: page.scheme
                                iconName: Icons.add
                                iconColor: page.scheme.primary
                                iconSize: 32
                                radius: 14
                                onClicked: page.handleAdd(cell)
                            }
                        }
                    }
                }
            }

            ListItem {
                objectName: "pureBlackRow"
                width: content.width
                scheme: page.scheme
                kind: "switch"
                leftPadding: 16
                rightPadding: 8
                title: page.tr("pureBlackMode")
                checked: page.props?.pureBlack === true
                leading: Component { Icon { scheme: page.scheme; icon: Icons.darkMode } }
                onSwitched: v => page.patch({ pureBlack: v })
            }

            Column {
                id: scaleBlock
                width: content.width
                spacing: 8
                readonly property var textScale: page.props?.textScale ?? ({ enable: false, scale: 1 })
                ListItem {
                    objectName: "textScaleRow"
                    width: scaleBlock.width
                    scheme: page.scheme
                    kind: "switch"
                    leftPadding: 16
                    rightPadding: 8
                    title: page.tr("textScale")
                    checked: scaleBlock.textScale.enable === true
                    leading: Component { Icon { scheme: page.scheme; icon: Icons.textFields } }
                    onSwitched: v => page.patch({ textScale: { enable: v, scale: scaleBlock.textScale.scale } })
                }
                Item {
                    x: 16
                    width: scaleBlock.width - 32
                    height: Math.max(slider.implicitHeight, percent.implicitHeight)
                    ActivateBox {
                        id: sliderBox
                        objectName: "scaleSliderBox"
                        active: scaleBlock.textScale.enable === true
                        width: parent.width - percent.width - 32 - 4
                        height: parent.height
                        DisabledMask {
                            width: sliderBox.width
                            height: sliderBox.height
                            status: !sliderBox.active
                            ThemeSlider {
                                id: slider
                                objectName: "scaleSlider"
                                width: sliderBox.width
                                anchors.verticalCenter: parent.verticalCenter
                                scheme: page.scheme
                                from: ToolsRules.minTextScale
                                to: ToolsRules.maxTextScale
                                stepSize: 0
                                value: scaleBlock.textScale.scale
                                onMoved: page.patch({ textScale: { enable: scaleBlock.textScale.enable, scale: value } })
                            }
                        }
                    }
                    M3Text {
                        id: percent
                        objectName: "scalePercent"
                        anchors.right: parent.right
                        anchors.rightMargin: 4
                        anchors.verticalCenter: parent.verticalCenter
                        scheme: page.scheme
                        textStyle: "titleMedium"
                        color: page.scheme.onSurface
                        text: ToolsRules.scalePercent(scaleBlock.textScale.scale)
                    }
                }
            }
        }
    }
}
