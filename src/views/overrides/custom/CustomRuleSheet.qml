import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Overrides

// The rule sheet: one editing copy of a custom rule behind a paged sheet whose
// first page is the rule form. Leaving with unsaved changes asks whether to save.
NestedPagedSheet {
    id: ruleSheet
    objectName: "customRuleSheet"
    required property string profileId
    property string ruleId: ""
    readonly property RuleSheet session: editingSession

    RuleSheet {
        id: editingSession
        profileId: ruleSheet.profileId
        Component.onCompleted: {
            if (ruleSheet.ruleId.length === 0 || !openStored(ruleSheet.ruleId))
                openNew()
        }
    }
    Component.onDestruction: editingSession.close()

    firstPage: Component { CustomRuleForm { session: ruleSheet.session; sheet: ruleSheet } }

    Component { id: saveDialog; MessageDialog {} }
    Component { id: refusedDialog; MessageDialog {} }

    exitGuard: () => {
        if (!editingSession.changed)
            return true
        return {
            then: done => BaseNavigator.showDialog(ruleSheet, saveDialog, { props: {
                title: (DialogTexts.revision, DialogTexts.tr("tip")),
                text: (DialogTexts.revision, DialogTexts.tr("dataChangedSave")) } }).then(answer => {
                if (answer !== true) {
                    done(true)
                    return
                }
                const refusal = editingSession.save()
                if (refusal.length > 0) {
                    BaseNavigator.showDialog(ruleSheet, refusedDialog, { props: {
                        title: (DialogTexts.revision, DialogTexts.tr("tip")), text: refusal, cancelable: false } })
                    done(false)
                    return
                }
                done(true)
            })
        }
    }
}
