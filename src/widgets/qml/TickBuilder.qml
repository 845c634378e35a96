import QtQuick

// Counts periods while shown (for texts such as "updated 3 minutes ago").
Timer {
    property int tick: 0
    interval: 60000
    repeat: true
    running: true
    onTriggered: tick += 1
}
