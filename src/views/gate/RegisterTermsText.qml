import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Gate

// The terms line under the registration form; the middle part is a link only when the
// panel gave a terms address, and a tap opens it only when it is http or https.
Item {
    id: root
    property string termsUrl: ""
    readonly property bool linked: termsUrl.trim().length > 0
    signal openTerms(url address)
    implicitWidth: 300
    implicitHeight: line.implicitHeight

    function tapTerms() {
        if (AuthRules.isOpenableTerms(termsUrl))
            openTerms(termsUrl.trim())
    }

    Text {
        id: line
        objectName: "termsText"
        width: parent.width
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.StyledText
        lineHeight: 1.45
        font.family: Theme.textFamily
        font.pixelSize: Theme.typeScale.bodySmall.size
        color: AuthRules.hint
        linkColor: AuthRules.accent
        readonly property string middle: root.linked ? "<a href=\"terms\"><b>《服务条款》</b></a>" : "《服务条款》"
        text: "注册即表示您同意" + middle + "并承诺不会将本服务用于任何违法或政治相关活动。"
        onLinkActivated: root.tapTerms()
    }
}
