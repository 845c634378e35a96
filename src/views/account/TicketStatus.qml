import QtQml
import Quorvel.Views.Account

// A ticket's state for the pill and the detail header, judged by the shared rules.
QtObject {
    property int status: 0
    property int replyStatus: 0
    readonly property bool closed: AccountRules.isClosed(status)
    readonly property string text: AccountRules.stateText(status, replyStatus)
}
