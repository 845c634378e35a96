import QtQuick
import Quorvel.Views.Home
import Quorvel.Views.Gate

// The home screen of the navigator: the client's title bar over the account
// gate, which shows the home page once a provider session exists.
WindowHeaderContainer {
    QuorvelAuthGate {
        objectName: "authGate"
        anchors.fill: parent
        // Loaded by address: the home page's types load when a session exists, not
        // before the first frame (which shows the gate's loading page).
        home: Component {
            Loader { source: "qrc:/Quorvel/Views/Home/HomePage.qml" }
        }
    }
}
