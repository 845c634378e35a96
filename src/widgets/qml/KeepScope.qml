import QtQuick

// Builds its page when first shown and, when `keep` is set, keeps it alive after it is
// hidden; without `keep` the page is released whenever it is hidden.
Loader {
    id: root
    property bool keep: true
    property bool shown: visible
    property bool built: false
    onShownChanged: if (shown) built = true
    Component.onCompleted: if (shown) built = true
    active: shown || (keep && built)
}
