import QtQuick
import Quorvel.Widgets

// Edits a list of texts; closes with the current list.
InputItemsPage {
    mapMode: false
}
