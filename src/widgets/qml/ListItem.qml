import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quorvel.Widgets

// The settings row. `kind` chooses what a tap does: "plain" emits tapped(); "switch"
// shows a switch (showing `checked`) as trailing element and reports switched() from
// anywhere on the row; "radio"
// shows a round radio as leading element and emits tapped(); "input" opens an InputDialog
// on `inputValue`, "options" an OptionsDialog over `options` with `optionValue` chosen, and
// "open" opens `page` (with `pageProps`): in the mobile view the row grows into it (the
// open-container transition), otherwise it is pushed as a full page. Those three report what the
// dialog or page closed with through changed(value), also none (undefined) when it was
// dismissed; the owner keeps its value then.
T.ItemDelegate {
    id: control
    property ColorScheme scheme: Theme.scheme
    property string kind: "plain"
    property string title
    property string subtitle
    property Component leading: null
    property Component trailing: null
    property real horizontalTitleGap: 16
    property real minVerticalPadding: 12
    property real minTileHeight: subtitle.length > 0 ? 72 : 56
    // A subtitle past this many lines ends in an ellipsis.
    property int subtitleMaxLines: 2
    property color subtitleColor: scheme.onSurfaceVariant
    signal tapped()
    signal switched(bool value) // the new switch value
    signal changed(var value) // what an input, options or open row's dialog or page closed with

    // "input": the dialog's title (the row's title when empty), text, unit, check and reset value.
    property string dialogTitle
    property string inputValue
    property string suffixText
    property var validator: null
    property var resetValue: undefined
    // "options": the values, the chosen one, and their texts.
    property var options: []
    property var optionValue: undefined
    property var textBuilder: option => String(option)
    // "open": the sub-page and its properties.
    property Component page: null
    property var pageProps: ({})

    // Opens the row's dialog or page; returns its PendingResult (null for the other kinds).
    function open() {
        let pending = null
        if (kind === "input") {
            pending = BaseNavigator.showDialog(control, inputDialogComponent, { props: {
                title: dialogTitle.length > 0 ? dialogTitle : title, value: inputValue, suffixText: suffixText,
                validator: validator, resetValue: resetValue, validateMode: "onUserInteraction" } })
        } else if (kind === "options") {
            pending = BaseNavigator.showDialog(control, optionsDialogComponent, { props: {
                title: dialogTitle.length > 0 ? dialogTitle : title, options: options, value: optionValue,
                textBuilder: textBuilder } })
        } else if (kind === "open" && page !== null) {
            // Mobile: the row grows into the page; desktop: always a full page, never a sheet.
            if (BaseNavigator.mobileView)
                pending = opener.openContainer()
            if (!pending)
                pending = BaseNavigator.push(control, page, pageProps)
        }
        if (pending)
            pending.then(value => control.changed(value))
        return pending
    }
    // By URL: the options dialog is itself made of list items.
    readonly property string inputDialogComponent: "qrc:/Quorvel/Widgets/InputDialog.qml"
    readonly property string optionsDialogComponent: "qrc:/Quorvel/Widgets/OptionsDialog.qml"

    // The open row's container: it draws nothing of its own (the row is its closed form) and
    // only grows the row's rectangle into the page.
    OpenContainer {
        id: opener
        objectName: "openContainer"
        parent: control
        anchors.fill: parent
        z: -2
        scheme: control.scheme
        tappable: false
        openComponent: control.kind === "open" ? control.page : null
        openProps: control.pageProps
    }

    hoverEnabled: true
    leftPadding: 16
    rightPadding: kind === "switch" ? 8 : 16
    topPadding: minVerticalPadding
    bottomPadding: minVerticalPadding
    implicitWidth: leftPadding + rightPadding + row.implicitWidth
    implicitHeight: Math.max(minTileHeight, topPadding + bottomPadding + row.implicitHeight)

    // Enter and Return act like a tap on a focused row, as Space does.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    onClicked: {
        if (kind === "switch")
            switched(!checked)
        else if (kind === "input" || kind === "options" || kind === "open")
            open()
        else
            tapped()
    }

    background: StateLayer {
        stateColor: control.scheme.onSurface
        hovered: control.hovered
        pressed: control.pressed
        focused: control.visualFocus
    }
    contentItem: RowLayout {
        id: row
        spacing: control.horizontalTitleGap
        Loader {
            active: control.kind === "radio" || control.leading !== null
            visible: active
            sourceComponent: control.kind === "radio" ? radio : control.leading
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            M3Text {
                Layout.fillWidth: true
                textStyle: "bodyLarge"
                text: control.title
                color: control.scheme.onSurface
            }
            M3Text {
                Layout.fillWidth: true
                visible: control.subtitle.length > 0
                textStyle: "bodyMedium"
                text: control.subtitle
                color: control.subtitleColor
                wrapMode: Text.Wrap
                maximumLineCount: control.subtitleMaxLines
            }
        }
        Loader {
            active: control.kind === "switch" || control.trailing !== null
            visible: active
            sourceComponent: control.kind === "switch" ? switchComponent : control.trailing
        }
    }
    Component {
        id: switchComponent
        CommonSwitch {
            objectName: "listItemSwitch"
            scheme: control.scheme
            checked: control.checked
            onToggled: control.switched(checked)
        }
    }
    Component {
        id: radio
        Item {
            implicitWidth: 20
            implicitHeight: 20
            RoundedBox {
                anchors.fill: parent
                radius: 10
                exponent: 2
                borderWidth: 2
                borderColor: control.checked ? control.scheme.primary : control.scheme.onSurfaceVariant
            }
            RoundedBox {
                anchors.centerIn: parent
                width: 10
                height: 10
                radius: 5
                exponent: 2
                visible: control.checked
                color: control.scheme.primary
            }
        }
    }
}
