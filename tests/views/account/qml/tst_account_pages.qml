import QtQuick
import QtTest
import QtQuick.Controls
import Quorvel.Widgets
import Quorvel.Views.Account

// The invitations, tickets and announcements pages against the fake panel, and the
// check-in result dialog.
Item {
    id: root
    width: 1000
    height: 800

    Component { id: invitePage; InvitePage { width: root.width; height: root.height } }
    Component {
        id: ticketsNav
        CommonNavigator {
            width: root.width
            height: root.height
            initialItem: TicketsPage {}
        }
    }
    Component {
        id: noticesNav
        CommonNavigator {
            width: root.width
            height: root.height
            initialItem: AnnouncementsPage {}
        }
    }
    Component { id: checkinDialog; CheckinResultDialog {} }
    Component {
        id: bellNav
        CommonNavigator {
            width: root.width
            height: root.height
            initialItem: Item { AnnouncementButton { x: 100; y: 100 } }
        }
    }
    Component { id: spyComponent; SignalSpy {} }

    TestCase {
        name: "AccountPages"
        when: windowShown

        // Offscreen, a frame is drawn only when something changed, and waitForRendering
        // would run to its time-out; asking for a frame first ends the wait on the next
        // one, with every item polished and laid out.
        function waitForFrame(item) {
            item.Window.window.update()
            waitForRendering(item)
        }

        function init() {
            accountTest.signIn()
            accountTest.setFaults("")
            accountTest.pickPath = ""
            accountTest.setNotices("")
            accountTest.setCommission(-1, 0)
        }
        function find(item, name) {
            let found = null
            tryVerify(() => (found = findChild(item, name)) !== null, 3000, name)
            return found
        }
        function lastToast() { return accountTest.toasts[accountTest.toasts.length - 1] }
        // Runs `act` and waits for the toast it raises.
        function expectToast(act, text) {
            const before = accountTest.toasts.length
            act()
            tryVerify(() => accountTest.toasts.length > before, 5000, "a toast for " + text)
            compare(accountTest.toasts[before], text)
        }
        function openInvite() {
            const page = createTemporaryObject(invitePage, root)
            tryCompare(page.invite, "status", "ready", 5000)
            waitForFrame(page)
            return page
        }

        function test_invite_overview() {
            const page = openInvite()
            compare(page.title, "邀请好友")
            const labels = ["已注册用户", "佣金比例", "确认中佣金", "可用佣金", "可用余额"]
            const values = ["3", "0%", page.invite.pendingText, "¥ 0.00", "¥ 12.50"]
            for (let i = 0; i < 5; ++i) {
                const card = find(page, "statCard_" + i)
                compare(findChild(card, "statLabel").text, labels[i])
                compare(findChild(card, "statValue").text, values[i])
            }
            // Nothing available to transfer.
            verify(!find(page, "transferButton").enabled)
            compare(find(page, "transferButton").text, "划转到余额")
        }

        function test_invite_tabs_codes_and_link() {
            const page = openInvite()
            mouseClick(find(page, "inviteTab_1"))
            compare(page.invite.tab, 1)
            verify(find(page, "inviteTab_1").isCurrent)
            const first = page.invite.codes[0]
            verify(find(page, "codeChip_" + first).selected)
            // One chip per listed code, in order (the panel's item without a code text is
            // listed as an empty code), each showing its code whole.
            compare(page.invite.codes, ["ABC", ""])
            for (const code of page.invite.codes) {
                const chip = find(page, "codeChip_" + code)
                const label = findChild(chip, "codeChipText")
                compare(label.text, code)
                tryVerify(() => chip.width >= label.contentWidth + 24 && (code === "" || label.contentWidth > 0),
                          3000, code + " fits its chip")
            }
            compare(find(page, "linkText").text, "https://site.example.test/#/register?code=" + encodeURIComponent(first))
            const copy = find(page, "copyButton")
            verify(copy.enabled)
            compare(copy.ToolTip.text, "复制")
            mouseClick(copy)
            compare(accountTest.copied[accountTest.copied.length - 1], page.invite.link)
            compare(lastToast(), "已复制")

            accountTest.clearLog()
            expectToast(() => mouseClick(find(page, "createCodeButton")), "邀请码已生成")
            compare(accountTest.requestCount("/api/v1/user/invite/save"), 1)
            // The reload keeps the tab.
            tryCompare(page.invite, "status", "ready", 5000)
            compare(page.invite.tab, 1)
        }

        function test_invite_records_tab() {
            const page = openInvite()
            mouseClick(find(page, "inviteTab_2"))
            const row = find(page, "recordRow_0")
            compare(findChild(row, "tradeNo").text, "T1")
            compare(findChild(row, "amount").text, "¥ 15.00")
            verify(!find(page, "noRecords").visible)
        }

        function test_invite_failed_load_and_retry() {
            accountTest.setFaults("a:/api/v1/user/invite/fetch=fail")
            const page = createTemporaryObject(invitePage, root)
            tryCompare(page.invite, "status", "error", 5000)
            compare(find(page, "errorMessage").text, "余额不足")
            accountTest.setFaults("")
            const retry = find(page, "retryButton")
            tryVerify(() => retry.visible && retry.width > 0)
            waitForFrame(page)
            mouseClick(retry)
            tryCompare(page.invite, "status", "ready", 5000)
        }

        function openTickets() {
            const nav = createTemporaryObject(ticketsNav, root)
            const page = nav.currentItem
            tryCompare(page.tickets, "status", "ready", 5000)
            waitForFrame(page)
            return page
        }

        function test_tickets_list() {
            const page = openTickets()
            compare(page.title, "我的工单")
            const card = find(page, "ticketCard_7")
            compare(card.subject, "Slow nodes")
            compare(findChild(card, "pillText").text, "已回复")
            compare(findChild(findChild(card, "ticketLevel"), "miniText").text, "重要")
            verify(find(page, "newTicketFab").enabled)
        }

        function test_tickets_failed_load_disables_new_ticket() {
            const page = openTickets()
            accountTest.setFaults("a:/api/v1/user/ticket/fetch=fail")
            page.tickets.refresh()
            tryCompare(page.tickets, "status", "error", 5000)
            verify(!find(page, "newTicketFab").enabled)
            compare(find(page, "errorMessage").text, "余额不足")
            accountTest.setFaults("")
            mouseClick(find(page, "retryButton"))
            tryCompare(page.tickets, "status", "ready", 5000)
            verify(find(page, "newTicketFab").enabled)
        }

        function test_new_ticket_submits_and_list_reloads() {
            const page = openTickets()
            const nav = page.StackView.view
            mouseClick(find(page, "newTicketFab"))
            tryVerify(() => nav.currentItem && nav.currentItem.objectName === "ticketEditorPage", 3000)
            const editor = nav.currentItem
            // The stack takes no input while a page is still coming in.
            tryCompare(nav, "busy", false, 3000)
            waitForFrame(editor)
            compare(editor.title, "新建工单")
            verify(find(editor, "levelSegment_1").isCurrent)
            expectToast(() => mouseClick(find(editor, "submitTicket")), "请输入工单标题")
            editor.titleField.text = "  节点很慢  "
            expectToast(() => mouseClick(find(editor, "submitTicket")), "请输入问题描述")
            mouseClick(find(editor, "levelSegment_2"))
            compare(editor.editor.level, 2)

            accountTest.pickPath = "/home/someone/Pictures/thumb.png"
            accountTest.pickBytes = "PNG"
            editor.descriptionField.text = "晚上很慢\n\n"
            mouseClick(find(editor, "attachImage"))
            tryCompare(editor.descriptionField, "text", "晚上很慢\n图片：https://i.example.com/t.png", 5000)

            accountTest.clearLog()
            mouseClick(find(editor, "submitTicket"))
            tryVerify(() => nav.currentItem === page, 5000, "the editor closes")
            compare(accountTest.requestCount("/api/v1/user/ticket/save"), 1)
            // The list learns of the new ticket through the editor's result.
            tryVerify(() => accountTest.requestCount("/api/v1/user/ticket/fetch") >= 1, 5000)
        }

        function test_ticket_detail_conversation() {
            const page = openTickets()
            const nav = page.StackView.view
            mouseClick(find(page, "ticketCard_7"))
            tryVerify(() => nav.currentItem && nav.currentItem.objectName === "ticketDetailPage", 3000)
            const detail = nav.currentItem
            tryCompare(nav, "busy", false, 3000)
            tryCompare(detail.detail, "status", "ready", 5000)
            waitForFrame(detail)
            compare(find(detail, "detailSubject").text, "Slow nodes")
            compare(findChild(find(detail, "message_0"), "author").text, "客服")
            compare(findChild(find(detail, "message_1"), "author").text, "我")
            verify(find(detail, "replyComposer").visible)
            verify(!find(detail, "closedBar").visible)
            verify(find(detail, "closeTicket").visible)

            detail.replyField.text = "  "
            expectToast(() => mouseClick(find(detail, "sendReply")), "请输入回复内容")
            detail.replyField.text = "还是很慢"
            mouseClick(find(detail, "sendReply"))
            tryCompare(detail.replyField, "text", "", 5000)
            compare(lastToast(), "回复已发送")

            mouseClick(find(detail, "closeTicket"))
            const dialog = find(root.Window.window.contentItem, "closeTicketDialog")
            compare(dialog.text, "关闭后将不能继续回复这个工单。")
            tryVerify(() => findChild(dialog, "confirmButton").width > 0)
            expectToast(() => mouseClick(findChild(dialog, "confirmButton")), "工单已关闭")
        }

        function test_announcements_page() {
            const nav = createTemporaryObject(noticesNav, root)
            const page = nav.currentItem
            tryCompare(page.announcements, "status", "ready", 5000)
            waitForFrame(page)
            compare(page.title, "系统公告")
            verify(accountTest.storedText("quorvel_announcement_read_signature").length > 0)
            const card = find(page, "noticeCard_0")
            compare(findChild(card, "noticeTitle").text, "系统公告")
            compare(findChild(card, "noticeSummary").text, "正文")
            mouseClick(card)
            tryVerify(() => nav.currentItem && nav.currentItem.objectName === "announcementDetailPage", 3000)
            tryCompare(nav, "busy", false, 3000)
            compare(nav.currentItem.title, "公告详情")
            compare(find(nav.currentItem, "detailContent").text, "正文")
        }

        function test_announcements_failed_load() {
            accountTest.setFaults("a:/api/v1/user/notice/fetch=fail")
            const nav = createTemporaryObject(noticesNav, root)
            const page = nav.currentItem
            tryCompare(page.announcements, "status", "error", 5000)
            compare(find(page, "errorMessage").text, "余额不足")
        }

        function test_bell_dot_clears_once_the_page_has_loaded() {
            accountTest.setStoredText("quorvel_announcement_read_signature", "")
            const nav = createTemporaryObject(bellNav, root)
            const bell = find(nav, "announcementButton")
            compare(bell.ToolTip.text, "公告")
            tryCompare(bell.bell, "checking", false, 5000)
            tryCompare(bell.bell, "hasUnread", true, 5000)
            verify(find(bell, "unreadDot").visible)
            mouseClick(bell)
            tryVerify(() => nav.currentItem && nav.currentItem.objectName === "announcementsPage", 3000)
            tryCompare(nav.currentItem.announcements, "status", "ready", 5000)
            nav.popRoute(undefined)
            tryCompare(bell.bell, "hasUnread", false, 5000)
            verify(!find(bell, "unreadDot").visible)
        }

        // Each check of a newly made bell: the due dialog (or none) and the stored signatures.
        function bellCheck() {
            const fetched = accountTest.requestCount("/api/v1/user/notice/fetch")
            const nav = createTemporaryObject(bellNav, root)
            tryVerify(() => accountTest.requestCount("/api/v1/user/notice/fetch") > fetched, 5000, "the bell checks")
            return nav
        }
        function openDialog(name) {
            const top = root.Window.window.contentItem
            let found = null
            tryVerify(() => (found = findChild(top, name)) !== null && found.shown === true, 5000, name)
            return found
        }
        function closedDialog(name) {
            const top = root.Window.window.contentItem
            tryVerify(() => findChild(top, name) === null, 3000, name + " closes")
        }
        readonly property string forceKey: "quorvel_announcement_force_read_signature"
        readonly property string popupKey: "quorvel_announcement_popup_signature"
        function tagNotices() {
            accountTest.setNotices(JSON.stringify([
                { id: 1, title: "必读通知", content: "<p>请阅读</p>", created_at: 1700000000, tags: ["强制"] },
                { id: 2, title: "新活动", content: "活动内容", created_at: 1700000100, tags: ["弹窗"] },
            ]))
            accountTest.setStoredText(forceKey, "")
            accountTest.setStoredText(popupKey, "")
        }

        function test_mustread_dialog_then_popup_dialog() {
            tagNotices()
            // Both are unseen: only the must-read dialog, which neither a barrier tap nor a
            // back closes; the pop-up waits for the next check.
            bellCheck()
            let dialog = openDialog("announcementDialog")
            verify(dialog.mustRead)
            compare(findChild(dialog, "noticeTitle").text, "必读通知")
            compare(findChild(dialog, "readButton").text, "已读")
            compare(accountTest.storedText(popupKey), "")
            const barrier = findChild(root.Window.window.contentItem, "dialogBarrierArea")
            mouseClick(barrier, 4, 4)
            keyClick(Qt.Key_Escape)
            waitForFrame(dialog)
            verify(findChild(root.Window.window.contentItem, "announcementDialog") === dialog)
            compare(accountTest.storedText(forceKey), "")
            mouseClick(findChild(dialog, "readButton"))
            closedDialog("announcementDialog")
            verify(accountTest.storedText(forceKey).length > 0)

            // The next check shows the pop-up, its signature written before it opens.
            bellCheck()
            dialog = openDialog("announcementDialog")
            verify(!dialog.mustRead)
            compare(findChild(dialog, "noticeTitle").text, "新活动")
            compare(findChild(dialog, "readButton").text, "知道了")
            verify(accountTest.storedText(popupKey).length > 0)
            // A pop-up may be dismissed.
            mouseClick(findChild(root.Window.window.contentItem, "dialogBarrierArea"), 4, 4)
            closedDialog("announcementDialog")

            // Both seen: a further check opens nothing.
            const last = bellCheck()
            tryCompare(find(last, "announcementButton").bell, "checking", false, 5000)
            verify(findChild(root.Window.window.contentItem, "announcementDialog") === null)
        }

        function test_mustread_detail_confirms_and_opens_the_notice() {
            tagNotices()
            const nav = bellCheck()
            const dialog = openDialog("announcementDialog")
            verify(dialog.mustRead)
            mouseClick(findChild(dialog, "detailButton"))
            closedDialog("announcementDialog")
            verify(accountTest.storedText(forceKey).length > 0)
            tryVerify(() => nav.currentItem && nav.currentItem.objectName === "announcementDetailPage", 3000)
            tryCompare(nav, "busy", false, 3000)
            compare(find(nav.currentItem, "detailContent").text, "请阅读")
        }

        function test_commission_transfer_moves_it_to_the_balance() {
            accountTest.setCommission(500, 1250)
            const page = openInvite()
            const available = findChild(find(page, "statCard_3"), "statValue")
            const balance = findChild(find(page, "statCard_4"), "statValue")
            compare(available.text, "¥ 5.00")
            compare(balance.text, "¥ 12.50")
            const button = find(page, "transferButton")
            verify(button.enabled)
            accountTest.clearLog()
            // Cancelled: nothing is sent.
            mouseClick(button)
            let dialog = openDialog("transferDialog")
            compare(findChild(dialog, "messageText").text, "将 ¥ 5.00 划转到余额，用于购买套餐或抵扣订单。")
            mouseClick(findChild(dialog, "cancelButton"))
            closedDialog("transferDialog")
            compare(accountTest.requestCount("/api/v1/user/transfer"), 0)
            // Confirmed: the whole amount moves and the page reloads.
            mouseClick(button)
            dialog = openDialog("transferDialog")
            expectToast(() => mouseClick(findChild(dialog, "confirmButton")), "佣金已划转到余额")
            compare(accountTest.requestCount("/api/v1/user/transfer"), 1)
            compare(JSON.parse(accountTest.lastRequestBody("/api/v1/user/transfer")).transfer_amount, 500)
            tryCompare(available, "text", "¥ 0.00", 5000)
            tryCompare(balance, "text", "¥ 17.50", 5000)
            tryVerify(() => !button.enabled, 3000)
        }

        function test_commission_transfer_refused() {
            accountTest.setCommission(500, 1250)
            accountTest.setFaults("a:/api/v1/user/transfer=fail")
            const page = openInvite()
            const button = find(page, "transferButton")
            mouseClick(button)
            const dialog = openDialog("transferDialog")
            expectToast(() => mouseClick(findChild(dialog, "confirmButton")), "余额不足")
            // Nothing moved; the button is free again.
            tryVerify(() => !page.invite.transferring, 3000)
            verify(button.enabled)
            compare(findChild(find(page, "statCard_3"), "statValue").text, "¥ 5.00")
        }

        // The name of the focused control (or of its nearest named parent).
        function focusedName() {
            for (let it = root.Window.window.activeFocusItem; it; it = it.parent) {
                if (it.objectName.length > 0)
                    return it.objectName
            }
            return ""
        }
        function tabUntil(name, limit) {
            const seen = []
            for (let i = 0; i < limit && focusedName() !== name; ++i) {
                keyClick(Qt.Key_Tab)
                if (seen.indexOf(focusedName()) < 0)
                    seen.push(focusedName())
            }
            compare(focusedName(), name, JSON.stringify(seen))
            return seen
        }
        // Tab walks the page in reading order, Enter presses, Escape closes the dialog only.
        function test_invite_keyboard() {
            accountTest.setCommission(500, 1250)
            const page = openInvite()
            page.forceActiveFocus()
            const seen = tabUntil("transferButton", 12)
            // The tabs come before the overview's button, in their own order.
            const tabs = seen.filter(n => n.startsWith("inviteTab_"))
            compare(tabs, ["inviteTab_0", "inviteTab_1", "inviteTab_2"])
            verify(find(page, "transferButton").visualFocus)
            accountTest.clearLog()
            keyClick(Qt.Key_Return)
            openDialog("transferDialog")
            keyClick(Qt.Key_Escape)
            closedDialog("transferDialog")
            compare(accountTest.requestCount("/api/v1/user/transfer"), 0)
            // Enter on a tab switches to it.
            tabUntil("inviteTab_1", 12)
            keyClick(Qt.Key_Enter)
            compare(page.invite.tab, 1)
        }

        function test_checkin_result_dialog() {
            let answer = "none"
            BaseNavigator.showDialog(root, checkinDialog, { props: { message: "每日签到", rewardLines: ["余额 +¥ 1.00", "流量 +1.0 GB"] } })
                .then(a => answer = a)
            const dialog = find(root.Window.window.contentItem, "checkinResultDialog")
            compare(dialog.title, "签到成功")
            compare(find(dialog, "checkinMessage").text, "每日签到")
            compare(findChild(find(dialog, "rewardLine_1"), "rewardText").text, "流量 +1.0 GB")
            const done = find(dialog, "checkinDone")
            tryVerify(() => done.width > 0)
            compare(done.text, "知道了")
            mouseClick(done)
            tryVerify(() => answer === true, 3000, "the dialog closes with its button")
        }
    }
}
