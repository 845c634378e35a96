import QtQuick
import Quorvel.Widgets

// Edits a text-to-text map, given and returned as [{key, value}, ...] in order (a JS object
// would lose a key order that is not insertion order of its integer-like keys).
InputItemsPage {
    mapMode: true
    titleBuilder: (key, value) => key
    subtitleBuilder: (key, value) => value
}
