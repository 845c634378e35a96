import QtQuick
import Quorvel.Widgets

// A grouped row with a round selection check box; in selection mode a tap toggles the
// selection instead of opening the row.
DecorationListItem {
    id: control
    property bool isSelecting: false
    signal selectionToggled()
    signal opened()
    onClicked: isSelecting ? selectionToggled() : opened()
    trailingItem: Component {
        CommonCheckBox {
            objectName: "selectBox"
            scheme: control.scheme
            checked: control.isSelected
            onToggled: control.selectionToggled()
        }
    }
}
