import QtQuick
import QtWebEngine
import Quorvel.Views.Account

// The chat's browser data: kept in the chat's own folder so that the conversation
// with the support team survives closing the window. Nothing is downloaded to disk
// behind the user's back: a download goes to the system browser, which asks.
WebEngineProfile {
    id: profile
    required property string dataFolder
    property SupportChatGate gate: SupportChatGate {}

    offTheRecord: false
    storageName: "QuorvelCrisp"
    persistentStoragePath: dataFolder
    cachePath: dataFolder + "/cache"
    persistentCookiesPolicy: WebEngineProfile.AllowPersistentCookies

    onDownloadRequested: function(download) {
        download.cancel()
        profile.gate.openOutside(download.url)
    }
}
