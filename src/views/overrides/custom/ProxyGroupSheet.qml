import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Overrides

// The proxy-group sheet: one editing copy of a group (a nested state scope)
// behind a paged sheet whose first page is the form. Leaving with unsaved
// changes asks whether to save; the copy goes with the sheet.
NestedPagedSheet {
    id: groupSheet
    objectName: "proxyGroupSheet"
    required property string profileId
    // The stored group's id; empty for a new group.
    property string groupId: ""
    readonly property GroupSheet session: editingSession

    GroupSheet {
        id: editingSession
        profileId: groupSheet.profileId
        Component.onCompleted: {
            if (groupSheet.groupId.length === 0 || !openStored(groupSheet.groupId))
                openNew()
        }
    }
    Component.onDestruction: editingSession.close()

    firstPage: Component { ProxyGroupForm { session: groupSheet.session; sheet: groupSheet } }

    Component { id: saveDialog; MessageDialog {} }
    Component { id: refusedDialog; MessageDialog {} }

    exitGuard: () => {
        if (!editingSession.changed)
            return true
        return {
            then: done => BaseNavigator.showDialog(groupSheet, saveDialog, { props: {
                title: (DialogTexts.revision, DialogTexts.tr("tip")),
                text: (DialogTexts.revision, DialogTexts.tr("dataChangedSave")) } }).then(answer => {
                if (answer !== true) {
                    done(true)
                    return
                }
                const refusal = editingSession.save()
                if (refusal.length > 0) {
                    BaseNavigator.showDialog(groupSheet, refusedDialog, { props: {
                        title: (DialogTexts.revision, DialogTexts.tr("tip")), text: refusal, cancelable: false } })
                    done(false)
                    return
                }
                done(true)
            })
        }
    }
}
