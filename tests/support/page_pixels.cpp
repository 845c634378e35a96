#include "page_pixels.h"

#include <QCursor>
#include <QQuickWindow>
#include <QTest>

namespace quorvel::testing::pixels {

void visibleTexts(QQuickItem *item, QList<QQuickItem *> &out)
{
    for (QQuickItem *child : item->childItems()) {
        if (!child->isVisible()) {
            continue;
        }
        if (child->inherits("QQuickText") && !child->property("text").toString().isEmpty()) {
            out << child;
        }
        visibleTexts(child, out);
    }
}

namespace {
void collectNamed(QQuickItem *item, const std::function<bool(const QString &)> &matches, QList<QQuickItem *> &out)
{
    for (QQuickItem *child : item->childItems()) {
        if (child->isVisible() && matches(child->objectName())) {
            out << child;
        }
        collectNamed(child, matches, out);
    }
}
} // namespace

QList<QQuickItem *> visibleNamed(QQuickItem *item, const std::function<bool(const QString &)> &matches)
{
    QList<QQuickItem *> out;
    if (item) {
        collectNamed(item, matches, out);
    }
    return out;
}

QByteArray navigatorPageScene(const QByteArray &module, const QByteArray &page)
{
    return "import QtQuick\n"
           "import Quorvel.Widgets\n"
           "import " + module + "\n"
           "Item {\n"
           "    id: root\n"
           "    property bool dark: false\n"
           "    property real textScale: 1\n"
           "    Binding { target: Theme.scheme; property: \"dark\"; value: root.dark }\n"
           "    Binding { target: Theme; property: \"textScale\"; value: root.textScale }\n"
           "    CommonNavigator {\n"
           "        anchors.fill: parent\n"
           "        initialItem: " + page + " { objectName: \"page\" }\n"
           "    }\n"
           "}\n";
}

bool showPage(PixelScene &scene, const QByteArray &qml, const Look &look, const QString &name,
              const std::function<void()> &settle, int settleMs)
{
    if (!scene.loadQml(qml, look)) {
        return false;
    }
    const QPoint corner(look.width - 2, look.height - 2);
    QCursor::setPos(scene.window()->mapToGlobal(corner));
    QTest::mouseMove(scene.window(), corner);
    if (settle) {
        settle();
    }
    scene.grab(name, settleMs);
    return true;
}

void expectRowsFit(const QList<QQuickItem *> &rows, int width, int height, const std::string &what)
{
    ASSERT_FALSE(rows.isEmpty()) << what;
    for (QQuickItem *row : rows) {
        const QRectF box = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
        if (height > 0 && box.top() > height) {
            continue;
        }
        const std::string rowName = what + " " + row->objectName().toStdString();
        EXPECT_GE(box.left(), -0.5) << rowName;
        EXPECT_LE(box.right(), width + 0.5) << rowName;
        QList<QQuickItem *> texts;
        visibleTexts(row, texts);
        for (QQuickItem *text : texts) {
            const QRectF t = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
            const std::string label = rowName + " " + text->property("text").toString().toStdString();
            EXPECT_GE(t.left(), box.left() - 0.5) << label;
            EXPECT_LE(t.right(), box.right() + 0.5) << label;
            EXPECT_GE(t.top(), box.top() - 0.5) << label;
            EXPECT_LE(t.bottom(), box.bottom() + 0.5) << label;
            // A text that does not wrap must not be wider than its box.
            EXPECT_LE(text->property("contentWidth").toReal(), text->width() + 1.0) << label;
        }
    }
}

} // namespace quorvel::testing::pixels
