import QtQuick
import QtTest
import QtWebEngine
import Quorvel.Widgets

// The support chat's window with a real web view against a loopback server that
// only counts connections (its frame, and where the page's navigations end up) and
// a loopback https site standing in for the chat service.
TestCase {
    id: testCase
    name: "SupportChatWindow"
    when: windowShown

    property var windows: []

    function cleanup() {
        for (const w of windows)
            w.close()
        windows = []
        Theme.scheme.dark = false
    }

    // Every window here starts on the loopback server's plain-http address, which the
    // window hands to the browser recorder: no test page ever leaves 127.0.0.1.
    function base() { return "http://127.0.0.1:" + accountTest.webPort }
    function open(url, host) {
        const handedOver = accountTest.openedLinks.length
        const w = accountTest.openChatWindow(testCase, url, host)
        verify(w)
        windows.push(w)
        tryVerify(() => accountTest.openedLinks.length === handedOver + 1, 20000, "first page went to the browser")
        return w
    }

    function test_frame() {
        const chat = open(base() + "/chat/embed/?website_id=x", "127.0.0.1")
        compare(chat.title, "在线客服")
        compare(chat.width, 410)
        compare(chat.height, 680)
        const bar = findChild(chat.contentItem, "chatTitleBar")
        compare(bar.height, 42)
        compare(findChild(chat.contentItem, "chatTitle").text, "在线客服")
        verify(findChild(chat.contentItem, "chatClose"))
        // Every press opens a window of its own.
        const second = open(base() + "/chat/embed/?website_id=x", "127.0.0.1")
        verify(second !== chat)
    }

    function test_pagesLeaveForTheBrowser() {
        const before = accountTest.openedLinks.length
        const hits = accountTest.webHits
        // Plain http is no chat page, even on the chat host: the browser gets it.
        const chat = open(base() + "/chat/embed/?website_id=x", "127.0.0.1")
        // The page's own moves: a local file goes nowhere, a new window and another
        // page go to the browser.
        chat.view.runJavaScript("location.href = 'file:///etc/passwd'")
        chat.view.runJavaScript("window.open('" + base() + "/popup')")
        tryVerify(() => accountTest.openedLinks.length === before + 2, 20000)
        chat.view.runJavaScript("location.href = '" + base() + "/elsewhere'")
        tryVerify(() => accountTest.openedLinks.length === before + 3, 20000)
        compare(accountTest.openedLinks.slice(before),
                [base() + "/chat/embed/?website_id=x", base() + "/popup", base() + "/elsewhere"])
        verify(!String(chat.view.url).startsWith("file:"))
        compare(accountTest.webHits, hits)
    }

    // The chat page itself, over https on the chat host (the loopback site): the gate
    // lets it in, it loads, nothing goes to the browser, and every browser right the
    // page asks for is refused at once (a right left unanswered would keep the page
    // waiting, so an answer in its title is the window's).
    function test_chatPageLoadsAndGetsNoRights() {
        const handedOver = accountTest.openedLinks.length
        const address = accountTest.chatAddress()
        verify(String(address).startsWith("https://" + accountTest.chatHost + "/chat/embed/?website_id="), address)
        const chat = accountTest.openChatWindow(testCase, address, accountTest.chatHost)
        verify(chat)
        windows.push(chat)
        const asked = []
        chat.view.featurePermissionRequested.connect((origin, feature) => asked.push(feature))
        tryCompare(chat, "loadStatus", WebEngineView.LoadSucceededStatus, 20000)
        compare(String(chat.view.url), String(address))
        verify(accountTest.chatSiteRequests().indexOf("/chat/embed/") >= 0, accountTest.chatSiteRequests())
        tryVerify(() => chat.view.title.indexOf("media=") >= 0 && chat.view.title.indexOf("location=") >= 0
                        && chat.view.title.indexOf("notifications=") >= 0, 20000, "answers: " + chat.view.title)
        // 1 is the page's "permission denied".
        verify(chat.view.title.indexOf("location=1;") >= 0, chat.view.title)
        verify(chat.view.title.endsWith(";notifications=denied"), chat.view.title)
        verify(chat.view.title.indexOf(";media=NotAllowedError;") >= 0, chat.view.title)
        compare(asked.slice().sort(), [WebEngineView.MediaAudioVideoCapture, WebEngineView.Geolocation,
                                       WebEngineView.Notifications].sort())
        compare(accountTest.openedLinks.length, handedOver)
        const dir = accountTest.shotsDir()
        if (dir !== "")
            grabImage(chat.contentItem).save(dir + "/support-chat-page.png")
    }

    // The frame follows the kit's scheme, light and dark, wide and narrow: the bar in
    // the surface-container colour, the title in on-surface at its left, the close
    // button at the right end, the page area below in the surface colour.
    function test_frameFollowsTheKit_data() {
        return [
            { tag: "1280 light", width: 1280, dark: false },
            { tag: "1280 dark", width: 1280, dark: true },
            { tag: "400 light", width: 400, dark: false },
            { tag: "400 dark", width: 400, dark: true },
        ]
    }
    function test_frameFollowsTheKit(data) {
        Theme.scheme.dark = data.dark
        const chat = open(base() + "/chat/embed/?website_id=x", "127.0.0.1")
        chat.width = data.width
        const bar = findChild(chat.contentItem, "chatTitleBar")
        tryCompare(bar, "width", data.width)
        const close = findChild(chat.contentItem, "chatClose")
        const title = findChild(chat.contentItem, "chatTitle")
        tryVerify(() => close.width > 0 && title.contentWidth > 0)
        const closeAt = close.mapToItem(chat.contentItem, 0, 0)
        verify(closeAt.x + close.width <= data.width && closeAt.x + close.width >= data.width - 8, "close at the right end")
        verify(title.x + title.contentWidth < closeAt.x, "title left of the buttons")
        compare(title.color, Theme.scheme.onSurface)
        const shot = grabImage(chat.contentItem)
        verify(Qt.colorEqual(shot.pixel(2, 2), Theme.scheme.surfaceContainer), "bar colour " + shot.pixel(2, 2))
        verify(Qt.colorEqual(shot.pixel(closeAt.x - 6, 21), Theme.scheme.surfaceContainer), "bar left of close")
        verify(!Qt.colorEqual(Theme.scheme.surfaceContainer, Theme.scheme.onSurface))
        const dir = accountTest.shotsDir()
        if (dir !== "")
            shot.save(dir + "/support-chat-" + data.width + (data.dark ? "-dark" : "-light") + ".png")
    }
}
