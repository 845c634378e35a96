import QtQuick
import Quorvel.Widgets

// The editor page as the pixel test shows it: a YAML profile with the find panel open.
Item {
    id: host
    property bool dark: false
    property real textScale: 1.0
    property bool mobile: false
    readonly property alias page: page
    Binding { target: Theme.scheme; property: "dark"; value: host.dark }
    Binding { target: Theme; property: "textScale"; value: host.textScale }

    EditorPage {
        id: page
        objectName: "page"
        anchors.fill: parent
        isMobile: host.mobile
        title: "Profile"
        canImport: true
        saveHandler: function(p, title, text) {}
        content: "# generated\nport: 7890\nmode: rule\nproxies:\n  - name: \"HK 01\"\n    type: ss\n    server: hk.example.com\n    port: 443\n    udp: true\n  - name: \"JP 02\"\n    type: vmess\n    server: jp.example.com\n    port: 8443\nrules:\n  - DOMAIN-SUFFIX,example.com,HK 01\n  - MATCH,DIRECT\n"
    }
}
