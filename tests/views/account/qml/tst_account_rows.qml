import QtQuick
import QtTest
import Quorvel.Widgets
import Quorvel.Views.Account

// The account rows with a signed-in session whose day is already checked in.
Item {
    id: root
    width: 800
    height: 600

    Component { id: rowsComponent; AccountRows { width: 800 } }

    TestCase {
        name: "AccountRows"
        when: windowShown

        function init() {
            accountTest.signIn()
        }

        function test_rowsInOrder() {
            const rows = createTemporaryObject(rowsComponent, root)
            const names = ["accountRow", "checkinRow", "inviteRow", "ticketsRow", "supportRow", "logoutRow"]
            let y = -1
            for (const name of names) {
                const row = findChild(rows, name)
                verify(row, name)
                verify(row.y > y, name + " below the previous row")
                y = row.y
            }
            compare(findChild(rows, "accountRow").title, "Demo@Example.com ")
            compare(findChild(rows, "accountRow").subtitle, "正在同步订阅信息")
            compare(findChild(rows, "inviteRow").subtitle, "查看邀请码、邀请统计和佣金记录")
            compare(findChild(rows, "ticketsRow").title, "我的工单")
            compare(findChild(rows, "logoutRow").subtitle, "")
        }

        function test_checkinAlreadyDoneToday() {
            const rows = createTemporaryObject(rowsComponent, root)
            const row = findChild(rows, "checkinRow")
            tryCompare(row, "subtitle", "今日已签到")
            const before = accountTest.toasts.length
            mouseClick(row)
            tryCompare(accountTest.toasts, "length", before + 1)
            compare(accountTest.toasts[before], "今日已签到")
        }

        function test_rowsThatOpenPages() {
            const rows = createTemporaryObject(rowsComponent, root)
            const invite = signalSpy.createObject(rows, { target: rows, signalName: "openInvite" })
            const tickets = signalSpy.createObject(rows, { target: rows, signalName: "openTickets" })
            mouseClick(findChild(rows, "inviteRow"))
            mouseClick(findChild(rows, "ticketsRow"))
            compare(invite.count, 1)
            compare(tickets.count, 1)
            const opens = accountTest.chatOpens
            mouseClick(findChild(rows, "supportRow"))
            tryCompare(accountTest, "chatOpens", opens + 1)
        }

        function test_logoutClearsTheAccount() {
            const rows = createTemporaryObject(rowsComponent, root)
            const row = findChild(rows, "accountRow")
            mouseClick(findChild(rows, "logoutRow"))
            tryCompare(row, "title", "未登录")
            compare(row.subtitle, "正在同步订阅信息")
            compare(accountTest.toasts[accountTest.toasts.length - 1], "已退出登录")
        }
    }
    Component { id: signalSpy; SignalSpy {} }
}
