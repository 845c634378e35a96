import QtQuick
import QtQuick.Layouts
import Quorvel.Widgets
import Quorvel.State as QS
import Quorvel.Views.Overrides

// The first page of the proxy-group sheet: every field of the edited copy as a
// row in four sections. Changes go to the copy at once; only the check action
// (or Enter in the name field) stores it, and only "Delete" removes the stored group.
AdaptiveSheetScaffold {
    id: form
    objectName: "proxyGroupForm"
    required property GroupSheet session
    required property NestedPagedSheet sheet
    readonly property var group: session.group
    readonly property bool stored: group.id !== undefined && group.id !== "-1"

    title: (DialogTexts.revision, DialogTexts.tr(stored ? "editProxyGroup" : "addProxyGroup"))
    actions: [{ icon: Icons.check, onPressed: form.handleSave }]
    scrollTarget: list

    QS.ProviderWatch {
        id: proxiesValid
        provider: "customOverwriteProxiesIsValidProvider"
        arg: [form.session.profileId, form.group.proxies ?? []]
    }
    QS.ProviderWatch {
        id: useValid
        provider: "customOverwriteUseIsValidProvider"
        arg: [form.session.profileId, form.group.use ?? []]
    }

    function handleSave() {
        const refusal = session.save()
        if (refusal.length > 0) {
            showTip(refusal)
            return
        }
        BaseNavigator.safeNestedPop(form, true)
    }
    function showTip(text) {
        return BaseNavigator.showDialog(form, messageDialog, { props: {
            title: (DialogTexts.revision, DialogTexts.tr("tip")), text: text, cancelable: false } })
    }
    function handleDelete() {
        BaseNavigator.showDialog(form, messageDialog, { props: {
            title: (DialogTexts.revision, DialogTexts.tr("tip")),
            text: (DialogTexts.revision, DialogTexts.tr("confirmDeleteProxyGroup")) } }).then(ok => {
            if (ok !== true || !form.visible)
                return
            form.session.deleteStored()
            BaseNavigator.safeNestedPop(form, true)
        })
    }
    function showTypeOptions() {
        BaseNavigator.showDialog(form, typeDialog, { props: {
            title: (DialogTexts.revision, DialogTexts.tr("proxyType")),
            options: CustomModeRules.groupTypeNames(), value: form.group.typeName } }).then(chosen => {
            const index = CustomModeRules.groupTypeNames().indexOf(chosen)
            if (index >= 0)
                form.session.setType(index)
        })
    }
    function showIconEdit() {
        sheet.push(iconPage, { src: form.group.icon ?? "" }).then(text => {
            if (typeof text === "string")
                form.session.setText("icon", text)
        })
    }

    Component { id: messageDialog; MessageDialog {} }
    Component { id: typeDialog; OptionsDialog {} }
    Component { id: iconPage; GroupIconEditor { session: form.session } }
    Component { id: membersPage; GroupMembersEditor { session: form.session; sheet: form.sheet } }

    // One row: the label, then the trailing part at the right in a box one
    // body-large line plus 24 high.
    // The label wraps in the width the trailing part leaves (cut, a label
    // like "Exclude proxy filter" lost its end at large text).
    component FormRow: DecorationListItem {
        id: row
        property string label
        property Component trailing: null
        property real trailingWidth: -1
        property Item trailingBoxItem: null
        Layout.fillWidth: true
        scheme: form.scheme
        leading: labelBox
        trailingItem: trailing ? trailingBox : null
        Component {
            id: labelBox
            Item {
                // The row's inner width less both gaps of its layout and the trailing part.
                implicitWidth: Math.max(40, row.width - 64 - (row.trailingWidth >= 0 ? row.trailingWidth
                                                     : row.trailingBoxItem ? row.trailingBoxItem.implicitWidth : 0))
                implicitHeight: labelText.implicitHeight
                M3Text {
                    id: labelText
                    objectName: "formLabel"
                    width: parent.width
                    scheme: form.scheme
                    textStyle: "bodyLarge"
                    wrapMode: Text.Wrap
                    elide: Text.ElideNone
                    text: row.label
                    color: row.isInvalid ? form.scheme.error : form.scheme.onSurface
                }
            }
        }
        Component {
            id: trailingBox
            Item {
                Component.onCompleted: row.trailingBoxItem = this
                implicitHeight: Theme.typeScale.bodyLarge.line + 24
                implicitWidth: row.trailingWidth >= 0 ? row.trailingWidth : box.implicitWidth
                Loader {
                    id: box
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    // Both sides set: a Loader given only a width squeezed its field to no height.
                    width: row.trailingWidth >= 0 ? row.trailingWidth : implicitWidth
                    height: row.trailingWidth >= 0 ? Theme.typeScale.bodyLarge.line + 24 : implicitHeight
                    sourceComponent: row.trailing
                }
            }
        }
    }
    component TextRow: FormRow {
        id: textRow
        property string field
        property string hint: (DialogTexts.revision, DialogTexts.tr("optional"))
        property bool digits: false
        property Item input: null
        signal submitted()
        trailingWidth: Math.max(80, textRow.width * 0.45)
        onClicked: if (input) input.forceActiveFocus()
        trailing: Component {
            TextInput {
                id: fieldInput
                objectName: "field_" + textRow.field
                width: textRow.trailingWidth
                height: Theme.typeScale.bodyLarge.line + 24
                horizontalAlignment: TextInput.AlignRight
                verticalAlignment: TextInput.AlignVCenter
                clip: true
                color: form.scheme.onSurface
                selectionColor: form.scheme.primary
                selectedTextColor: form.scheme.onPrimary
                font.pixelSize: Theme.typeScale.bodyLarge.size
                activeFocusOnTab: true
                validator: textRow.digits ? digitsOnly : null
                // The start value only: the copy follows the typing, never the other way.
                // The sheet may open its copy after the form is made, so the
                // opening loads the field again.
                // The session's own map: `form.group` follows a signal that comes later.
                function load() {
                    const v = form.session.group[textRow.field]
                    text = v === undefined ? "" : String(v)
                }
                Component.onCompleted: {
                    load()
                    textRow.input = fieldInput
                }
                Connections {
                    target: form.session
                    function onOpenedChanged() { fieldInput.load() }
                }
                onTextEdited: textRow.digits ? form.session.setNumber(textRow.field, text)
                                             : form.session.setText(textRow.field, text)
                Keys.onReturnPressed: textRow.submitted()
                Keys.onEnterPressed: textRow.submitted()
                M3Text {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: fieldInput.text.length === 0
                    scheme: form.scheme
                    textStyle: "bodyLarge"
                    text: textRow.hint
                    color: form.scheme.onSurfaceVariant
                }
                FocusRing { shown: fieldInput.activeFocus }
            }
        }
    }
    component SwitchRow: FormRow {
        id: switchRow
        property string field
        readonly property bool on: form.group[field] === true
        onClicked: form.session.toggle(field)
        trailing: Component {
            CommonSwitch {
                objectName: "switch_" + switchRow.field
                scheme: form.scheme
                checked: switchRow.on
                onToggled: form.session.toggle(switchRow.field)
            }
        }
    }
    component ValueRow: FormRow {
        id: valueRow
        property string value
        property bool chevron: true
        property bool hintColour: false
        trailing: Component { Row {
            spacing: 4
            M3Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, valueRow.width * 0.5)
                elide: Text.ElideRight
                scheme: form.scheme
                textStyle: "bodyLarge"
                text: valueRow.value
                color: valueRow.hintColour ? form.scheme.onSurfaceVariant : form.scheme.onSurface
            }
            Icon {
                visible: valueRow.chevron
                anchors.verticalCenter: parent.verticalCenter
                icon: Icons.chevronRight
                size: Theme.ap(16)
                color: Theme.opacity(form.scheme.onSurface, 60)
            }
        } }
    }
    component MemberRow: FormRow {
        id: memberRow
        property string badge
        property int count: 0
        property string abnormalText
        isInvalid: badge === "abnormal"
        trailing: Component { Row {
            spacing: 2
            CommonIconButton {
                visible: memberRow.badge === "abnormal"
                compact: true
                scheme: form.scheme
                iconName: Icons.info
                iconColor: form.scheme.error
                onClicked: form.showTip(memberRow.abnormalText)
            }
            Icon {
                visible: memberRow.badge === "check"
                anchors.verticalCenter: parent.verticalCenter
                icon: Icons.checkCircle
                size: Theme.ap(20)
                color: form.scheme.primary
            }
            CommonCard {
                visible: memberRow.badge === "count"
                anchors.verticalCenter: parent.verticalCenter
                flat: true
                tappable: false
                radius: 14
                scheme: form.scheme
                implicitWidth: Math.max(32, countText.implicitWidth + 8)
                implicitHeight: Theme.typeScale.bodySmall.line + 6
                M3Text {
                    id: countText
                    anchors.centerIn: parent
                    scheme: form.scheme
                    textStyle: "bodySmall"
                    text: String(memberRow.count)
                }
            }
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                icon: Icons.chevronRight
                size: Theme.ap(16)
                color: Theme.opacity(form.scheme.onSurface, 60)
            }
        } }
    }
    component Section: ColumnLayout {
        property string title
        Layout.fillWidth: true
        spacing: 0
        ListHeader { Layout.fillWidth: true; scheme: form.scheme; title: parent.title }
    }

    IntValidator { id: digitsOnly; bottom: 0 }

    Flickable {
        id: list
        objectName: "proxyGroupFormList"
        anchors.fill: parent
        contentHeight: column.implicitHeight + 20
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: column
            x: 16
            width: list.width - 32
            spacing: 0

            Section {
                title: (DialogTexts.revision, DialogTexts.tr("general"))
                TextRow {
                    id: nameRow
                    position: "start"
                    field: "name"
                    label: (DialogTexts.revision, DialogTexts.tr("name"))
                    hint: (DialogTexts.revision, DialogTexts.tr("inputProxyGroupName"))
                    onSubmitted: form.handleSave()
                }
                ValueRow {
                    objectName: "typeRow"
                    label: (DialogTexts.revision, DialogTexts.tr("proxyType"))
                    value: form.group.typeName ?? ""
                    chevron: false
                    onClicked: form.showTypeOptions()
                }
                ValueRow {
                    objectName: "iconRow"
                    label: (DialogTexts.revision, DialogTexts.tr("icon"))
                    value: (form.group.icon ?? "").length > 0 ? form.group.icon
                                                              : (DialogTexts.revision, DialogTexts.tr("optional"))
                    hintColour: form.group.icon === undefined
                    chevron: false
                    onClicked: form.showIconEdit()
                }
                SwitchRow { field: "hidden"; label: (DialogTexts.revision, DialogTexts.tr("hideFromList")) }
                SwitchRow {
                    position: "end"
                    field: "disableUDP"
                    label: (DialogTexts.revision, DialogTexts.tr("disableUDP"))
                }
            }
            Section {
                title: (DialogTexts.revision, DialogTexts.tr("proxies"))
                MemberRow {
                    objectName: "proxiesRow"
                    position: "start"
                    label: (DialogTexts.revision, DialogTexts.tr("selectProxies"))
                    badge: CustomModeRules.memberBadge(proxiesValid.value !== false, form.group.includeAllProxies)
                    count: (form.group.proxies ?? []).length
                    abnormalText: (DialogTexts.revision, DialogTexts.tr("proxyDetectedAbnormal"))
                    onClicked: form.sheet.push(membersPage, { field: "proxies" })
                }
                MemberRow {
                    objectName: "providersRow"
                    label: (DialogTexts.revision, DialogTexts.tr("selectProxyProviders"))
                    badge: CustomModeRules.memberBadge(useValid.value !== false, form.group.includeAllProviders)
                    count: (form.group.use ?? []).length
                    abnormalText: (DialogTexts.revision, DialogTexts.tr("proxyProviderDetectedAbnormal"))
                    onClicked: form.sheet.push(membersPage, { field: "use" })
                }
                TextRow { field: "filter"; label: (DialogTexts.revision, DialogTexts.tr("proxyFilter")) }
                TextRow { field: "excludeFilter"; label: (DialogTexts.revision, DialogTexts.tr("excludeProxyFilter")) }
                TextRow { field: "excludeType"; label: (DialogTexts.revision, DialogTexts.tr("excludeType")) }
                TextRow {
                    position: "end"
                    field: "expectedStatus"
                    label: (DialogTexts.revision, DialogTexts.tr("expectedStatus"))
                }
            }
            Section {
                title: (DialogTexts.revision, DialogTexts.tr("other"))
                TextRow { position: "start"; field: "url"; label: (DialogTexts.revision, DialogTexts.tr("testUrl")) }
                TextRow {
                    field: "maxFailedTimes"
                    digits: true
                    label: (DialogTexts.revision, DialogTexts.tr("maxFailedTimes"))
                }
                SwitchRow { field: "lazy"; label: (DialogTexts.revision, DialogTexts.tr("testWhenUsed")) }
                TextRow {
                    position: "end"
                    field: "interval"
                    digits: true
                    label: (DialogTexts.revision, DialogTexts.tr("testInterval"))
                }
            }
            Section {
                visible: form.stored
                title: (DialogTexts.revision, DialogTexts.tr("action"))
                CommonCard {
                    id: deleteCard
                    objectName: "deleteRow"
                    Layout.fillWidth: true
                    type: "filled"
                    radius: 24
                    scheme: form.scheme
                    implicitHeight: Math.max(54, deleteText.implicitHeight + 12)
                    onClicked: form.handleDelete()
                    M3Text {
                        id: deleteText
                        x: 16
                        width: parent.width - 32
                        // Centred in the card, not in its body: the body's height follows
                        // what it holds, and would follow this text's place in turn.
                        y: (deleteCard.availableHeight - height) / 2
                        scheme: form.scheme
                        textStyle: "bodyLarge"
                        wrapMode: Text.Wrap
                        text: (DialogTexts.revision, DialogTexts.tr("delete"))
                        color: form.scheme.error
                    }
                }
            }
        }
    }
}
