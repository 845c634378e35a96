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
            if (data.picture)
                tryCompare(picture, "status", Image.Ready)
            else
                tryVerify(() => picture.status !== Image.Loading)
            compare(picture.visible, data.picture)
            compare(mark.visible, !data.picture)
            if (data.picture)
                compare(picture.implicitWidth, 84) // read at twice the size, for 2x screens
        }
    }
}
