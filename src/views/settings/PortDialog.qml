import QtQuick
import Quorvel.Widgets
import Quorvel.State as QS
import Quorvel.Views.Settings

// Edits the five listener ports together. The texts are taken once, when the dialog
// opens; the hidden extra fields still take part in the conflict check and in Submit,
// so a port cannot be moved onto one that is merely out of sight.
CommonDialog {
    id: dialog
    property bool showMore: false
    // The stored ports, taken once when the dialog is built: later changes elsewhere do
    // not reach the fields.
    property var initial: []
    readonly property var fields: [mixed, port, socks, redir, tproxy]

    function texts() {
        return fields.map(f => f.text)
    }
    function writePorts(values) {
        return watch.patch({ mixedPort: values[0], port: values[1], socksPort: values[2],
                             redirPort: values[3], tproxyPort: values[4] })
    }
    function submit() {
        let valid = true
        for (const f of fields) {
            if (f.visible && !f.validate())
                valid = false
        }
        if (!valid)
            return
        const values = SettingsRules.ports(texts())
        if (values.length !== 5)
            return
        writePorts(values)
        closeWith(undefined)
    }
    function reset() {
        BaseNavigator.showDialog(dialog, confirmComponent, { props: {
            title: (DialogTexts.revision, DialogTexts.tr("tip")),
            text: (DialogTexts.revision, DialogTexts.tr("resetTip")) } }).then(answer => {
            if (answer !== true)
                return
            writePorts([SettingsRules.defaultMixedPort, 0, 0, 0, 0])
            closeWith(undefined)
        })
    }

    objectName: "portDialog"
    Component.onCompleted: initial = [watch.value.mixedPort, watch.value.port, watch.value.socksPort,
                                      watch.value.redirPort, watch.value.tproxyPort]
    onOpened: mixed.input.forceActiveFocus()
    title: (DialogTexts.revision, DialogTexts.tr("port"))

    QS.ProviderWatch { id: watch; provider: "patchClashConfigProvider" }
    Component { id: confirmComponent; MessageDialog {} }

    content: Column {
        spacing: 24
        Behavior on height {
            NumberAnimation { duration: 200; easing.type: Easing.OutQuad }
        }
        PortField { id: mixed; index: 0; labelKey: "mixedPort";  dialog: dialog; focus: true }
        PortField { id: port; index: 1; labelKey: "port";  dialog: dialog }
        PortField { id: socks; index: 2; labelKey: "socksPort";  dialog: dialog }
        PortField { id: redir; index: 3; labelKey: "redirPort";  dialog: dialog }
        PortField { id: tproxy; index: 4; labelKey: "tproxyPort";  dialog: dialog }
    }

    actions: [
        FilledTonalButton {
            objectName: "moreButton"
            compact: true
            contentItem: CommonExpandIcon { expand: dialog.showMore; scheme: dialog.scheme }
            onClicked: dialog.showMore = !dialog.showMore
        },
        DialogButton {
            objectName: "resetButton"
            text: (DialogTexts.revision, DialogTexts.tr("reset"))
            onClicked: dialog.reset()
        },
        DialogButton {
            objectName: "submitButton"
            text: (DialogTexts.revision, DialogTexts.tr("submit"))
            onClicked: dialog.submit()
        }
    ]
}
