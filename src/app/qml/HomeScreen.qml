import QtQuick
import Quorvel.Home
import Quorvel.Account

// The home screen of the navigator: the client's title bar over the account
// gate, which shows the home page once a provider session exists.
WindowHeaderContainer {
    QuorvelAuthGate {
        objectName: "authGate"
        anchors.fill: parent
        home: Component {
            HomePage {}
        }
    }
}
