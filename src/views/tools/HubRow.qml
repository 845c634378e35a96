import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Tools

// One row of the settings hub, from a map of ToolsRules.hubRows: it opens its page, starts
// the loopback tool (its own row), or, for the language row, opens the language dialog.
ListItem {
    id: row
    required property var entry
    property var settings // the application settings' watch (the language row)
    readonly property color iconColor: ToolsRules.brandColor
    function tr(key) {
        return (DialogTexts.revision, DialogTexts.tr(key))
    }
    function lookup(key) {
        return (DialogTexts.revision, ToolsRules.lookup(key))
    }

    objectName: entry.id + "Row"
    // Every row is reached with Tab in the list's order.
    focusPolicy: Qt.StrongFocus
    title: entry.titleKey.length > 0 ? tr(entry.titleKey) : entry.title
    subtitle: entry.id === "locale" ? lookup(ToolsRules.languageTextKey(settings?.value?.locale))
            : entry.subtitleKey.length > 0 ? tr(entry.subtitleKey) : entry.subtitle
    leading: Component {
        Icon {
            objectName: "rowIcon"
            scheme: row.scheme
            size: 24
            color: row.iconColor
            icon: Icons[row.entry.icon] ?? Icons.info
        }
    }

    // The language dialog: none is the "Default" option; a dismissal stores nothing.
    kind: entry.id === "locale" ? "options" : "plain"
    options: entry.id === "locale" ? ToolsRules.languageOptions : []
    optionValue: entry.id === "locale" ? ToolsRules.languageOption(settings?.value?.locale) : undefined
    textBuilder: option => row.lookup(ToolsRules.languageTextKey(option === "" ? null : option))
    onChanged: value => {
        if (entry.id !== "locale" || !settings)
            return
        const result = ToolsRules.languageResult(value)
        if (result.write)
            settings.patch({ locale: result.locale })
    }
    onTapped: {
        if (entry.id === "loopback")
            ToolsEffects.startLoopbackTool()
        else if (entry.page.length > 0)
            ToolsNavigation.open(row, entry.page, title)
    }
}
