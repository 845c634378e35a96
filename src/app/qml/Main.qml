import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

ApplicationWindow {
    id: window

    title: "Quorvel"
    width: 960
    height: 640
    minimumWidth: 380
    minimumHeight: 400
    visible: true

    Material.theme: Material.System
    Material.accent: Material.Indigo

    // Shown until the application shell takes over the window.
    BusyIndicator {
        objectName: "startupIndicator"
        anchors.centerIn: parent
        running: true
    }
}
