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

    // `nested` may name a path ("dns.fallbackFilter"); each level is copied on write.
    readonly property var path: nested.length > 0 ? nested.split(".") : []
    readonly property var record: watch.value === undefined ? undefined
                                  : path.reduce((r, k) => r === undefined ? undefined : r[k], watch.value)
    readonly property var value: record === undefined ? undefined : toShown(record[field])

    // A copy of `record` at `keys` with `changed` laid over its innermost level; the
    // outermost level is the patch itself, which keeps every other field.
    function wrap(record, keys, changed) {
        if (keys.length === 0)
            return changed
        const out = {}
        out[keys[0]] = Object.assign({}, record[keys[0]], wrap(record[keys[0]], keys.slice(1), changed))
        return out
    }
    function store(shown) {
        if (shown === undefined || shown === null)
            return
        const changed = {}
        changed[field] = toStored(shown)
        watch.patch(wrap(watch.value, path, changed))
    }

    objectName: nested.length > 0 ? nested + "." + field : field
    // A switch row's stop for Tab is its switch; every other row is one stop itself.
    focusPolicy: kind === "switch" ? Qt.NoFocus : Qt.StrongFocus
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
