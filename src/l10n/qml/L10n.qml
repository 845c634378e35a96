pragma Singleton
import QtQml
import Quorvel.L10n

// Catalogue texts for views. Each function property is re-bound when the locale changes, so
// a binding such as `text: L10n.tr("cancel")` depends on it and is evaluated again after a
// load, with no restart.
QtObject {
    readonly property string localeName: L10nBridge.localeName
    readonly property var supportedLocales: L10nBridge.supportedLocales

    // A fixed text by key, as its getter gives it.
    readonly property var tr: { localeName; return key => L10nBridge.text(key) }
    // A message that inserts one text.
    readonly property var format: { localeName; return (key, value) => L10nBridge.format(key, value) }
    // A count message.
    readonly property var count: { localeName; return (key, n) => L10nBridge.count(key, n) }
    // A key built at run time (modes, layouts, languages): the text, or the key itself.
    readonly property var lookup: { localeName; return key => L10nBridge.lookup(key) }

    function load(name) {
        L10nBridge.load(name)
    }

    function isSupported(name) {
        return L10nBridge.isSupported(name)
    }
}
