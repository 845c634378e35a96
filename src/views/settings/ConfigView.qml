import QtQuick

// The core settings page the tools page pushes. Its rows are not laid out yet; the
// rules they will validate with are in SettingsRules.
Item {
    objectName: "configView"
}
