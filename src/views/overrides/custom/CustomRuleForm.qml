import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.State as QS
import Quorvel.Views.Overrides

// The first page of the rule sheet: the edited copy's type, payload, target
// and flags. The pickers open as pages of the same sheet; only the check
// action stores the rule.
AdaptiveSheetScaffold {
    id: form
    objectName: "customRuleForm"
    required property RuleSheet session
    required property NestedPagedSheet sheet
    readonly property var rule: session.rule
    readonly property int action: rule.ruleAction ?? 0
    readonly property string payload: CustomModeRules.payloadRow(action)
    readonly property bool subRuleRow: CustomModeRules.showsSubRule(action)
    readonly property bool stored: rule.id !== undefined && rule.id !== "-1"

    QS.ProviderWatch { id: date; provider: "customOverwriteDateProvider"; arg: form.session.profileId }
    QS.ProviderWatch { id: config; provider: "clashConfigProvider"; arg: form.session.profileId }
    readonly property bool targetValid: !!date.value && (date.value.ruleTargets ?? []).indexOf(rule.ruleTarget) >= 0

    title: (DialogTexts.revision, DialogTexts.tr(stored ? "editRule" : "addRule"))
    actions: [{ icon: Icons.check, onPressed: form.handleSave }]

    Component { id: tipDialog; MessageDialog {} }
    Component { id: pickerPage; CustomRulePicker {} }

    function tip(text, cancelable) {
        return BaseNavigator.showDialog(form, tipDialog, { props: {
            title: (DialogTexts.revision, DialogTexts.tr("tip")), text: text, cancelable: cancelable } })
    }
    function handleSave() {
        const refusal = session.save()
        if (refusal.length > 0) {
            tip(refusal, false)
            return
        }
        BaseNavigator.safeNestedPop(form, true)
    }
    function pick(titleKey, sections, current, emptyKey, apply) {
        sheet.push(pickerPage, { title: (DialogTexts.revision, DialogTexts.tr(titleKey)), sections: sections,
                                 current: current,
                                 emptyText: emptyKey ? (DialogTexts.revision, DialogTexts.tr(emptyKey)) : "" })
            .then(value => { if (value !== undefined) apply(value) })
    }
    function pickType() {
        const names = CustomModeRules.ruleTypeNames()
        pick("proxyType", [{ title: "", rows: names.map((n, i) => ({ value: i, title: n,
            subtitle: DialogTexts.tr(CustomModeRules.ruleTypeDescKey(i)) })) }], action, "",
            v => session.setType(v))
    }
    function pickTarget() {
        const d = date.value || {}
        const typeNames = CustomModeRules.groupTypeNames()
        pick("splitStrategy", [
            { title: DialogTexts.tr("basicStrategy"), rows: ["DIRECT", "REJECT"].map(n => ({ value: n, title: n })) },
            { title: DialogTexts.tr("ruleTarget"), rows: (d.proxyGroups || []).map(g => ({
                value: g.name, title: g.name, subtitle: typeof g.type === "number" ? typeNames[g.type] : String(g.type) })) },
            { title: DialogTexts.tr("proxies"), rows: (d.proxies || []).map(p => ({
                value: p.name, title: p.name, subtitle: p.type })) },
        ], rule.ruleTarget, "", v => session.setText("ruleTarget", v))
    }
    function pickNames(titleKey, names, current, emptyKey, field) {
        pick(titleKey, names.length ? [{ title: "", rows: names.map(n => ({ value: n, title: n })) }] : [],
             current, emptyKey, v => session.setText(field, v))
    }

    component Row_: DecorationListItem {
        id: row
        property string label
        property string value
        property bool chevron: true
        property bool warn: false
        Layout.fillWidth: true
        scheme: form.scheme
        title: label
        trailingItem: Component {
            Row {
                spacing: 4
                CommonIconButton {
                    visible: row.warn
                    compact: true
                    scheme: form.scheme
                    iconName: Icons.info
                    iconColor: form.scheme.error
                    onClicked: form.tip(DialogTexts.format("invalidPolicy", form.rule.ruleTarget ?? ""), true)
                }
                M3Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, row.width * 0.45)
                    elide: Text.ElideRight
                    scheme: form.scheme
                    textStyle: "bodyLarge"
                    text: row.value
                    color: row.warn ? form.scheme.error : form.scheme.onSurfaceVariant
                }
                Icon {
                    visible: row.chevron
                    anchors.verticalCenter: parent.verticalCenter
                    icon: Icons.chevronRight
                    size: Theme.ap(16)
                    color: row.warn ? form.scheme.error : Theme.opacity(form.scheme.onSurface, 60)
                }
            }
        }
    }

    Flickable {
        id: list
        anchors.fill: parent
        contentHeight: column.implicitHeight + 20
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: column
            x: 16
            width: list.width - 32
            spacing: 0

            ListHeader {
                Layout.fillWidth: true
                isFirst: true
                scheme: form.scheme
                title: (DialogTexts.revision, DialogTexts.tr("basicInfo"))
            }
            Row_ {
                objectName: "ruleTypeRow"
                position: "start"
                label: (DialogTexts.revision, DialogTexts.tr("proxyType"))
                value: form.rule.typeName ?? ""
                onClicked: form.pickType()
            }
            Row_ {
                objectName: "ruleSetRow"
                visible: form.payload === "ruleSet"
                label: (DialogTexts.revision, DialogTexts.tr("ruleSet"))
                value: (form.rule.ruleProvider ?? "").length > 0 ? form.rule.ruleProvider
                                                                : (DialogTexts.revision, DialogTexts.tr("selectRuleSet"))
                onClicked: form.pickNames("ruleSet", config.value ? (config.value.ruleProviders ?? []) : [],
                                          form.rule.ruleProvider, "proxyProvidersEmpty", "ruleProvider")
            }
            DecorationListItem {
                id: contentRow
                objectName: "ruleContentRow"
                visible: form.payload === "content"
                Layout.fillWidth: true
                scheme: form.scheme
                title: (DialogTexts.revision, DialogTexts.tr("content"))
                onClicked: if (contentRow.contentField) contentRow.contentField.forceActiveFocus()
                trailingItem: Component {
                    Item {
                        implicitWidth: Math.max(80, contentRow.width * 0.5)
                        implicitHeight: Theme.typeScale.bodyLarge.line + 24
                        TextInput {
                            id: contentInput
                            objectName: "ruleContentField"
                            anchors.fill: parent
                            horizontalAlignment: TextInput.AlignRight
                            verticalAlignment: TextInput.AlignVCenter
                            clip: true
                            activeFocusOnTab: true
                            color: form.scheme.onSurface
                            font.pixelSize: Theme.typeScale.bodyLarge.size
                            Component.onCompleted: {
                                text = form.rule.content ?? ""
                                contentRow.contentField = contentInput
                            }
                            onTextEdited: form.session.setText("content", text)
                            Keys.onReturnPressed: form.handleSave()
                            M3Text {
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                visible: contentInput.text.length === 0
                                scheme: form.scheme
                                textStyle: "bodyLarge"
                                text: (DialogTexts.revision, DialogTexts.tr("inputRuleContent"))
                                color: form.scheme.onSurfaceVariant
                            }
                            FocusRing { shown: contentInput.activeFocus }
                        }
                    }
                }
                property Item contentField: null
            }
            Row_ {
                objectName: "subRuleRow"
                visible: form.subRuleRow
                position: "end"
                label: (DialogTexts.revision, DialogTexts.tr("subRule"))
                value: (form.rule.subRule ?? "").length > 0 ? form.rule.subRule
                                                           : (DialogTexts.revision, DialogTexts.tr("selectSubRule"))
                onClicked: form.pickNames("subRule", config.value ? (config.value.subRules ?? []) : [],
                                          form.rule.subRule, "subRuleEmpty", "subRule")
            }
            Row_ {
                objectName: "ruleTargetRow"
                visible: !form.subRuleRow
                position: "end"
                label: (DialogTexts.revision, DialogTexts.tr("splitStrategy"))
                warn: !form.targetValid
                isInvalid: !form.targetValid
                value: (form.rule.ruleTarget ?? "").length > 0 ? form.rule.ruleTarget
                                                              : (DialogTexts.revision, DialogTexts.tr("selectSplitStrategy"))
                onClicked: form.pickTarget()
            }

            ListHeader {
                Layout.fillWidth: true
                visible: CustomModeRules.showsFlags(form.action)
                scheme: form.scheme
                title: (DialogTexts.revision, DialogTexts.tr("additionalParameters"))
            }
            Repeater {
                model: CustomModeRules.showsFlags(form.action) ? [["noResolve", "noResolveHostname"], ["src", "matchSourceIp"]] : []
                DecorationListItem {
                    id: flagRow
                    required property var modelData
                    required property int index
                    Layout.fillWidth: true
                    scheme: form.scheme
                    position: index === 0 ? "start" : "end"
                    title: (DialogTexts.revision, DialogTexts.tr(modelData[1]))
                    trailingItem: Component {
                        CommonSwitch {
                            objectName: "flag_" + flagRow.modelData[0]
                            scheme: form.scheme
                            checked: form.rule[flagRow.modelData[0]] === true
                            onToggled: form.session.setFlag(flagRow.modelData[0], checked)
                        }
                    }
                }
            }
        }
    }
}
