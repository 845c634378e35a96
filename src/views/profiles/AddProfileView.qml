import QtQuick
import Quorvel.Widgets
import Quorvel.Actions
import Quorvel.Views.Profiles

// The add-profile sheet's body: a profile from a QR code in an image, from a file,
// or from a URL typed into a dialog. Each hands over to the profiles action, which
// closes the sheet, reads or downloads, validates and stores; the sheet keeps nothing.
Flickable {
    id: view
    objectName: "addProfileView"
    property ColorScheme scheme: Theme.scheme
    contentHeight: rowsColumn.height + 16
    // What a bottom sheet sizes itself by.
    implicitHeight: contentHeight
    clip: true

    function tr(key) { return (DialogTexts.revision, DialogTexts.tr(key)) }

    function scanQrCode() {
        if (Actions.profilesAction)
            Actions.profilesAction.addProfileFromQrCodeCommand()
    }
    function addFile() {
        if (Actions.profilesAction)
            Actions.profilesAction.addProfileFromFileCommand()
    }
    // The URL as typed; the action is started, not awaited. A cancelled dialog does nothing.
    function askUrl() {
        const answer = BaseNavigator.showDialog(view, urlDialog)
        answer.then(text => {
            if (typeof text === "string" && text.length > 0 && Actions.profilesAction)
                Actions.profilesAction.addProfileFromUrlCommand(text)
        })
        return answer
    }

    Component {
        id: urlDialog
        InputDialog {
            objectName: "importUrlDialog"
            title: view.tr("importFromURL")
            labelText: view.tr("url")
            value: ""
            validateMode: "onUnfocus"
            validator: text => ProfileRules.importUrl(text)
        }
    }

    component RowIcon: Icon {
        objectName: "rowIcon"
        size: 24
        color: view.scheme.onSurfaceVariant
    }

    Column {
        id: rowsColumn
        width: view.width
        ListItem {
            objectName: "addFromQrCode"
            width: parent.width
            scheme: view.scheme
            title: view.tr("qrcode")
            subtitle: view.tr("qrcodeDesc")
            leading: Component { RowIcon { icon: Icons.qrCode } }
            onTapped: view.scanQrCode()
        }
        ListItem {
            objectName: "addFromFile"
            width: parent.width
            scheme: view.scheme
            title: view.tr("file")
            subtitle: view.tr("fileDesc")
            leading: Component { RowIcon { icon: Icons.upload } }
            onTapped: view.addFile()
        }
        ListItem {
            objectName: "addFromUrl"
            width: parent.width
            scheme: view.scheme
            title: view.tr("url")
            subtitle: view.tr("urlDesc")
            leading: Component { RowIcon { icon: Icons.cloudDownload } }
            onTapped: view.askUrl()
        }
    }
}
