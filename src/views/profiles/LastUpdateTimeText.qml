import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Profiles

// "3 minutes ago" for a profile's last update, refreshed every minute while shown;
// empty for a profile never updated.
M3Text {
    id: root
    property date time
    property bool hasTime: false

    TickBuilder {
        id: tick
        running: root.visible && root.hasTime
    }

    text: {
        tick.tick; // re-read on every tick
        DialogTexts.revision; // and on every locale load
        return root.hasTime ? ProfileRules.lastUpdateText(root.time) : "";
    }
}
