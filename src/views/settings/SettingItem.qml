import QtQuick
import Quorvel.Widgets
import Quorvel.State as QS

// One settings row: watches one field of one settings record and writes back a copy with
// only that field replaced (inside `nested` when the field belongs to a nested record).
// `toShown` turns the stored value into what the row shows (a switch's state, an option),
// `toStored` turns what the row's dialog or switch gave into the value to store.
ListItem {
    id: settingRow
    required property string provider
    required property string field
    property string nested
    property string iconName
    property var toShown: v => v
    property var toStored: v => v

    readonly property var record: watch.value === undefined ? undefined
                                  : (nested.length > 0 ? watch.value[nested] : watch.value)
    readonly property var value: record === undefined ? undefined : toShown(record[field])

    function store(shown) {
        if (shown === undefined || shown === null)
            return
        const changed = {}
        changed[field] = toStored(shown)
        if (nested.length > 0) {
            const inner = Object.assign({}, watch.value[nested], changed)
            const outer = {}
            outer[nested] = inner
            watch.patch(outer)
        } else {
            watch.patch(changed)
        }
    }

    objectName: nested.length > 0 ? nested + "." + field : field
    checked: kind === "switch" && value === true
    inputValue: kind === "input" && value !== undefined ? String(value) : ""
    optionValue: kind === "options" ? value : undefined
    leading: iconName.length > 0 ? leadingIcon : null
    onSwitched: v => store(v)
    onChanged: v => store(v)

    // Written out so every name a screen watches can be checked against the registry.
    QS.ProviderWatch {
        id: watch
        provider: settingRow.provider === "appSettingProvider" ? "appSettingProvider"
                : settingRow.provider === "networkSettingProvider" ? "networkSettingProvider"
                : settingRow.provider === "vpnSettingProvider" ? "vpnSettingProvider"
                : "patchClashConfigProvider"
    }
    Component {
        id: leadingIcon
        Icon { icon: Icons[settingRow.iconName] }
    }
}
