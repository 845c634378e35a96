import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quorvel.Widgets
import Quorvel.State as QS

// The client's root window: the Material colours and the text scale follow the theme
// settings, the navigator holds the home screen, and the toast layer lies over everything.
// The C++ side answers the actions' dialogs through openMessage/openUpdatingMessages.
ApplicationWindow {
    id: window

    // The status manager's toast queue (its current toast and the dismiss/action calls).
    property var toastFeed: null
    // The brightness the platform reports, for the "system" theme mode.
    property bool systemDark: false
    // The text scale the runtime keeps current: the setting's when it is on,
    // else the desktop's.
    property real textScale: 1.0

    readonly property var themeProps: themeWatch.value
    readonly property int themeMode: themeProps ? themeProps.themeMode : 0
    readonly property bool dark: themeMode === 2 || (themeMode === 0 && systemDark)
    readonly property var variantNames: ["tonalSpot", "fidelity", "monochrome", "neutral", "vibrant",
                                         "expressive", "content", "rainbow", "fruitSalad"]

    title: "Quorvel"
    width: 1000
    height: 700
    minimumWidth: 380
    minimumHeight: 400
    visible: true
    color: Theme.scheme.surface

    Material.theme: window.dark ? Material.Dark : Material.Light
    Material.primary: Theme.scheme.primary
    Material.accent: Theme.scheme.primary
    Material.background: Theme.scheme.surface
    Material.foreground: Theme.scheme.onSurface

    QS.ProviderWatch { id: themeWatch; provider: "themeSettingProvider" }
    QS.ProviderWatch { id: seedWatch; provider: "systemSeedColorProvider" }
    QS.ProviderWatch { id: mobileWatch; provider: "isMobileViewProvider" }

    Binding {
        target: Theme.scheme; property: "dark"; value: window.dark
    }
    Binding {
        target: Theme.scheme; property: "pureBlack"
        value: window.themeProps ? window.themeProps.pureBlack === true : false
    }
    Binding {
        target: Theme.scheme; property: "variant"
        value: window.themeProps ? (window.variantNames[window.themeProps.schemeVariant] ?? "content") : "content"
    }
    Binding {
        target: Theme.scheme; property: "seed"
        value: window.argb(window.themeProps && window.themeProps.primaryColor !== undefined
                           && window.themeProps.primaryColor !== null
                           ? window.themeProps.primaryColor : (seedWatch.value ?? 0xFF2F8AF7))
    }
    Binding {
        target: Theme; property: "textScale"; value: window.textScale
    }
    Binding {
        target: BaseNavigator; property: "mobileView"; value: mobileWatch.value === true
    }

    function argb(value) {
        const v = Number(value)
        const a = Math.floor(v / 0x1000000) % 256
        return Qt.rgba(((v >> 16) & 0xFF) / 255, ((v >> 8) & 0xFF) / 255, (v & 0xFF) / 255, a / 255)
    }

    // ---- The screens ---------------------------------------------------------------
    CommonNavigator {
        id: navigator
        objectName: "rootNavigator"
        anchors.fill: parent
        // HOME SCREEN: the one place the home screen is named (the account gate wraps it later).
        initialItem: HomeScreen {}
    }

    ToastHost {
        objectName: "toastHost"
        anchors.fill: parent
        feed: window.toastFeed
        z: 1000
    }

    // ---- Dialogs the C++ side opens --------------------------------------------------
    // The dialogs' types are loaded when one is first opened, not with the window.
    property Component messageDialog: null
    property Component updatingDialog: null
    function openMessage(args) {
        const spec = args[0]
        if (!window.messageDialog)
            window.messageDialog = Qt.createComponent("MessageDialogContent.qml")
        return BaseNavigator.showDialog(navigator, window.messageDialog, { blur: true, props: { spec: spec } })
    }
    function openUpdatingMessages(args) {
        const spec = args[0]
        if (!window.updatingDialog)
            window.updatingDialog = Qt.createComponent("UpdatingMessagesContent.qml")
        return BaseNavigator.showDialog(navigator, window.updatingDialog, { blur: true, props: { spec: spec } })
    }
    function canPopRoute() {
        return rootRoutes.canPop()
    }
    function popUntilFirst() {
        rootRoutes.popUntilFirst()
    }
    RootRoutes { id: rootRoutes; pages: navigator }
}
