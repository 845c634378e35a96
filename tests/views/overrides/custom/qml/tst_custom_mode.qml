import QtQuick
import QtTest
import Quorvel.Views.Overrides

Item {
    id: root
    width: 1280
    height: 800

    Component {
        id: contentComponent
        CustomModeContent { anchors.fill: parent; profileId: probe.profileId() }
    }
    Component {
        id: groupsComponent
        CustomProxyGroupsView { anchors.fill: parent; profileId: probe.profileId() }
    }
    Component {
        id: groupSheetComponent
        ProxyGroupSheet { width: 400; height: 800; profileId: probe.profileId() }
    }
    Component {
        id: ruleSheetComponent
        CustomRuleSheet { width: 400; height: 800; profileId: probe.profileId() }
    }

    TestCase {
        id: tc
        name: "CustomMode"
        when: windowShown

        function findByName(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            const kids = item.children || []
            for (let i = 0; i < kids.length; ++i) {
                const found = findByName(kids[i], name)
                if (found)
                    return found
            }
            // Pages of a sheet's navigator sit in its content item.
            if (item.contentItem && item.contentItem !== item)
                return findByName(item.contentItem, name)
            return null
        }

        function init() {
            probe.clear()
            tryVerify(() => probe.groupNames().length === 0 && probe.ruleLines().length === 0)
        }

        function test_content_counts_follow_the_store() {
            const content = createTemporaryObject(contentComponent, root)
            verify(content)
            probe.putGroup(1, "A", [])
            probe.putGroup(2, "B", ["A"])
            tryCompare(content, "groups", 2)
            tryCompare(content, "rules", 0)
            // No configuration can be read for this profile: no banner.
            compare(findByName(content, "quickFillBanner").visible, false)
        }

        function test_groups_list_shows_empty_state_then_rows() {
            const view = createTemporaryObject(groupsComponent, root)
            verify(view)
            tryCompare(findByName(view, "groupsEmpty"), "visible", true)
            probe.putGroup(1, "A", ["Unknown"])
            tryVerify(() => findByName(view, "groupRow_A") !== null)
            compare(findByName(view, "groupsEmpty").visible, false)
            const row = findByName(view, "groupRow_A")
            compare(row.subtitle, "Selector")
            compare(row.position, "single")
            compare(row.isInvalid, true, "a member the profile does not know")
        }

        function test_new_group_is_saved_by_enter_in_the_name_field() {
            const sheet = createTemporaryObject(groupSheetComponent, root)
            verify(sheet)
            tryVerify(() => findByName(sheet, "proxyGroupForm") !== null)
            const form = findByName(sheet, "proxyGroupForm")
            compare(form.title, "Add proxy group")
            compare(sheet.session.isNew, true)
            tryVerify(() => findByName(form, "field_name") !== null)
            const field = findByName(form, "field_name")
            compare(sheet.session.save(), "Proxy group name cannot be empty")
            compare(probe.groupNames(), [], "an empty name is refused")
            field.forceActiveFocus()
            tryVerify(() => field.activeFocus)
            keyClick(Qt.Key_N)
            keyClick(Qt.Key_E)
            keyClick(Qt.Key_W)
            compare(sheet.session.group.name, "new")
            compare(sheet.session.changed, true)
            keyClick(Qt.Key_Return)
            tryVerify(() => JSON.stringify(probe.groupNames()) === JSON.stringify(["new"]))
        }

        function test_stored_group_edits_stay_in_the_copy_until_saved() {
            probe.putGroup(5, "Stored", ["DIRECT"])
            tryVerify(() => JSON.stringify(probe.groupNames()) === JSON.stringify(["Stored"]))
            const sheet = createTemporaryObject(groupSheetComponent, root, { groupId: "5" })
            verify(sheet)
            tryVerify(() => findByName(sheet, "proxyGroupForm") !== null)
            const form = findByName(sheet, "proxyGroupForm")
            compare(form.title, "Edit proxy group")
            compare(sheet.session.isNew, false)
            sheet.session.setText("name", "Renamed")
            sheet.session.toggle("hidden")
            compare(sheet.session.group.hidden, true)
            compare(probe.groupNames(), ["Stored"], "nothing is stored before the save")
            sheet.session.setText("name", "Stored")
            sheet.session.toggle("hidden")
            sheet.session.toggle("hidden")
            compare(sheet.session.changed, true, "hidden is now set, not absent")
            sheet.session.close()
            compare(probe.groupNames(), ["Stored"])
        }

        function test_match_rule_saves_without_content() {
            const sheet = createTemporaryObject(ruleSheetComponent, root)
            verify(sheet)
            tryVerify(() => findByName(sheet, "customRuleForm") !== null)
            const form = findByName(sheet, "customRuleForm")
            compare(form.title, "Add rule")
            compare(findByName(form, "ruleContentRow").visible, true)
            sheet.session.setType(32) // MATCH
            compare(findByName(form, "ruleContentRow").visible, false)
            compare(findByName(form, "ruleTargetRow").visible, true)
            form.handleSave()
            tryVerify(() => JSON.stringify(probe.ruleLines()) === JSON.stringify(["MATCH,DIRECT"]))
        }
    }
}
