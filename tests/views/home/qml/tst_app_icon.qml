import QtQuick
import QtTest
import Quorvel.Views.Home

// The side bar's mark: a picture, or the drawn design when there is none or it cannot be loaded.
Item {
    id: root
    width: 100
    height: 100

    Component {
        id: iconComponent
        AppIcon {}
    }

    TestCase {
        name: "AppIcon"
        when: windowShown

        function child(item, name) {
            for (let i = 0; i < item.children.length; ++i) {
                if (item.children[i].objectName === name)
                    return item.children[i]
            }
            return null
        }

        function test_pictureOrDrawnMark_data() {
            return [
                { tag: "shipped picture", source: shippedIcon, picture: true },
                { tag: "missing file", source: "qrc:/quorvel/images/missing.png", picture: false },
                { tag: "no source", source: "", picture: false },
            ]
        }

        function test_pictureOrDrawnMark(data) {
            const icon = createTemporaryObject(iconComponent, root, { source: data.source })
            const picture = child(icon, "appIconPicture")
            const mark = child(icon, "appIconMark")
            // The picture is read when the address is set: no loading state to wait for.
            compare(picture.ready, data.picture)
            compare(picture.visible, data.picture)
            compare(mark.visible, !data.picture)
        }
    }
}
