import QtQuick
import Quorvel.Widgets

// The short scaffold of settings pages: a title, actions and the body, never loading.
CommonScaffold {
    isLoading: false
}
