import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Shop

// A shop page for the pixel checks, over the canned load, in the theme and text scale
// given: "shop" (the plans), "order" (the order page of the first plan) or "orders"
// (the order history).
Item {
    id: root
    property bool dark: false
    property real textScale: 1.0
    property string page: "shop"
    Binding { target: Theme.scheme; property: "dark"; value: root.dark }
    Binding { target: Theme; property: "textScale"; value: root.textScale }
    ShopViewState {
        id: shopState
        Component.onCompleted: if (root.page === "order" || root.page === "orders") start()
    }
    Loader {
        anchors.fill: parent
        sourceComponent: root.page === "order" ? order : root.page === "orders" ? orders : shop
    }
    Component {
        id: orders
        OrdersPage {
            objectName: "ordersPage"
            shop: shopState
        }
    }
    Component {
        id: shop
        ShopView { objectName: "shopPage" }
    }
    Component {
        id: order
        OrderPage {
            objectName: "orderPage"
            shop: shopState.status === "ready" ? shopState : null
            planId: "1"
        }
    }
}
