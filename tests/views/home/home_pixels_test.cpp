// The home page on a real X server: the side bar at 1000 x 700 and the bottom bar at
// 400 x 800, light and dark, text scale 0.8 and 1.4. Screenshots go next to the test
// binary (home_<width>x<height>_<light|dark>_<scale>.png).
#include "providers/navigation_providers.h"
#include "providers/qml/facade.h"
#include "qml_plugins.h"

#include "provider_fakes.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "pixel_contrast.h"

#include <memory>

namespace st = quorvel::state;
namespace pr = quorvel::providers;
namespace models = quorvel::models;

namespace {

const QColor kAccent(0x2F, 0x8A, 0xF7);

// Items made by a Repeater are children of their parent item only, not QObject children.
QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (!item)
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (auto *child : item->childItems()) {
        if (auto *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

QColor over(const QColor &top, double alpha, const QColor &below)
{
    return QColor::fromRgbF(float(top.redF() * alpha + below.redF() * (1 - alpha)),
                            float(top.greenF() * alpha + below.greenF() * (1 - alpha)),
                            float(top.blueF() * alpha + below.blueF() * (1 - alpha)));
}

::testing::AssertionResult near(const QColor &actual, const QColor &expected, int tolerance = 3)
{
    if (std::abs(actual.red() - expected.red()) <= tolerance && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.name().toStdString() << " is not " << expected.name().toStdString();
}

struct Case {
    int width;
    int height;
    bool dark;
    double scale;
};

class HomePixels : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "pixel checks need a real X server";
        m_container = m_harness.make();
        m_container->notifier(pr::initProvider)->setState(true);
        pr::qml::installContainer(m_container.get());
    }
    void TearDown() override
    {
        m_window.reset();
        m_engine.reset();
        pr::qml::resetFacade();
        m_container.reset();
    }

    QQuickWindow *load(const Case &c)
    {
        m_container->notifier(pr::viewSizeProvider)->setState(models::ViewSize{double(c.width), double(c.height)});
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(m_engine.get());
        component.setData(QStringLiteral(R"(
import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Home
Window {
    property bool dark: false
    property real textScale: 1
    color: "black"
    Component.onCompleted: { Theme.scheme.dark = dark; Theme.textScale = textScale }
    HomePage { objectName: "home"; anchors.fill: parent }
}
)").toUtf8(),
                          QUrl(QStringLiteral("qrc:/home_pixels.qml")));
        QVariantMap props{{QStringLiteral("width"), c.width},
                          {QStringLiteral("height"), c.height},
                          {QStringLiteral("dark"), c.dark},
                          {QStringLiteral("textScale"), c.scale}};
        QObject *made = component.createWithInitialProperties(props);
        EXPECT_TRUE(made) << component.errorString().toStdString();
        m_window.reset(qobject_cast<QQuickWindow *>(made));
        m_window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        QTest::qWait(400); // colour animations and the side-width write
        return m_window.get();
    }

    QColor schemeColor(const char *role)
    {
        QQmlComponent c(m_engine.get());
        c.setData(QStringLiteral("import QtQuick; import Quorvel.Widgets; QtObject { property color v: Theme.scheme.%1 }")
                      .arg(QLatin1String(role))
                      .toUtf8(),
                  QUrl());
        std::unique_ptr<QObject> o(c.create());
        return o ? o->property("v").value<QColor>() : QColor();
    }

    pr::testing::Harness m_harness;
    std::unique_ptr<st::Container> m_container;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
};

TEST_P(HomePixels, BarsAndColours)
{
    const Case c = GetParam();
    auto *window = load(c);
    const QImage image = window->grabWindow();
    ASSERT_FALSE(image.isNull());
    const qreal dpr = image.devicePixelRatio();
    auto at = [&](double x, double y) { return image.pixelColor(int(x * dpr), int(y * dpr)); };
    const QString name = QStringLiteral("home_%1x%2_%3_%4.png")
                             .arg(c.width)
                             .arg(c.height)
                             .arg(c.dark ? QStringLiteral("dark") : QStringLiteral("light"))
                             .arg(c.scale);
    image.save(QDir(QCoreApplication::applicationDirPath()).filePath(name));

    const QColor surface = schemeColor("surface");
    const QColor surfaceContainer = schemeColor("surfaceContainer");
    const QColor pageBackground = c.dark ? surface : QColor(0xF6, 0xFA, 0xFF);
    if (c.width > 600) {
        // Side bar: 90 wide in the surface-container colour, the first tile selected.
        EXPECT_TRUE(near(at(3, c.height - 3), surfaceContainer)) << "side bar";
        EXPECT_TRUE(near(at(95, c.height - 3), pageBackground)) << "page starts at 90";
        auto *tile = findItem(m_window->contentItem(), QStringLiteral("sidebarItem_0"));
        ASSERT_TRUE(tile);
        const QPointF corner = tile->mapToScene(QPointF(6, 6));
        EXPECT_EQ(tile->width(), 74);
        EXPECT_EQ(tile->height(), 70);
        EXPECT_TRUE(near(at(corner.x() + 2, corner.y() + 6), over(kAccent, 0.12, surfaceContainer))) << "selected tile";
        auto *other = findItem(m_window->contentItem(), QStringLiteral("sidebarItem_2"));
        ASSERT_TRUE(other);
        const QPointF otherCorner = other->mapToScene(QPointF(8, 8));
        EXPECT_TRUE(near(at(otherCorner.x(), otherCorner.y()), surfaceContainer)) << "unselected tile is clear";
        EXPECT_EQ(m_container->read(pr::sideWidthProvider), 90.0);
        // The mark at the top: the accent square with rounded corners, a white letter.
        auto *icon = findItem(m_window->contentItem(), QStringLiteral("appIcon"));
        ASSERT_TRUE(icon);
        const QPointF origin = icon->mapToScene(QPointF(0, 0));
        EXPECT_EQ(origin, QPointF(24, 16));
        EXPECT_TRUE(near(at(origin.x() + 0.5, origin.y() + 0.5), surfaceContainer)) << "outside the rounded corner";
        EXPECT_TRUE(near(at(origin.x() + 3, origin.y() + 21), kAccent)) << "mark's accent";
        int whiteAcross = 0;
        for (int x = 6; x < 36; ++x)
            whiteAcross += near(at(origin.x() + x, origin.y() + 21), Qt::white, 40) ? 1 : 0;
        EXPECT_GE(whiteAcross, 4) << "the letter's strokes across the middle";

        // Hovering a tile shows its caption in a tooltip whose text reaches 4.5:1 on screen.
        // The pixel tests share one X server: a window another test maps over this one sends
        // a real leave event that ends the hover, so the pointer is moved onto the tile again
        // until the tooltip has stayed long enough to appear. The first move comes from
        // elsewhere, since a pointer already resting on the tile gives no hover at all.
        const QPoint onTile = other->mapToScene(QPointF(37, 35)).toPoint();
        QTest::mouseMove(m_window.get(), QPoint(c.width / 2, c.height / 2));
        QTest::qWait(50);
        QTest::mouseMove(m_window.get(), onTile);
        QQuickItem *tipText = nullptr;
        int polls = 0;
        auto tipShown = [&] {
            tipText = findItem(m_window->contentItem(), QStringLiteral("tileTooltipText"));
            if (tipText && tipText->isVisible() && tipText->width() > 0)
                return true;
            if (++polls % 50 == 0) {
                // One pixel to and fro, so each move is a real change of position.
                QTest::mouseMove(m_window.get(), onTile + QPoint((polls / 50) % 2, 0));
            }
            return false;
        };
        EXPECT_TRUE(QTest::qWaitFor(tipShown, 15000));
        ASSERT_TRUE(tipText) << "no tooltip";
        // The tooltip fades in; on a busy machine its frames come late, so the frame is
        // taken again until the fade is over (or the time is up, and the check fails).
        QImage tipImage;
        QColor tipBackground;
        double ratio = 0;
        (void)QTest::qWaitFor([&] {
            if (!tipShown())
                return false;
            tipImage = window->grabWindow();
            const QRectF tipRect = tipText->mapRectToScene(QRectF(0, 0, tipText->width(), tipText->height()));
            tipBackground = tipImage.pixelColor(int((tipRect.left() - 4) * dpr), int(tipRect.center().y() * dpr));
            ratio = quorvel::testing::strongestContrast(
                tipImage, QRect(int(tipRect.left() * dpr), int(tipRect.top() * dpr), int(tipRect.width() * dpr),
                                int(tipRect.height() * dpr)),
                tipBackground);
            return ratio >= 4.5;
        }, 10000);
        EXPECT_GE(ratio, 4.5) << "tooltip text on " << tipBackground.name().toStdString();
        tipImage.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tooltip_") + name));
        QTest::mouseMove(m_window.get(), QPoint(c.width - 10, c.height - 10));
    } else {
        // Bottom bar: a card 12 px above the bottom edge, 72 high unless the labels need
        // more: their ink ends at least 8 above the card's lower edge.
        auto *card = findItem(m_window->contentItem(), QStringLiteral("bottomBarCard"));
        ASSERT_TRUE(card);
        const QPointF top = card->mapToScene(QPointF(0, 0));
        EXPECT_GE(card->height(), 72);
        if (c.scale <= 1.0) {
            EXPECT_EQ(card->height(), 72);
        }
        EXPECT_EQ(top.y() + card->height(), c.height - 12);
        const QColor barColour = c.dark ? surfaceContainer : surface;
        int lastInk = -1;
        for (int y = int(top.y()); y < int(top.y() + card->height()); ++y)
            for (int x = int(top.x() + 30); x < int(top.x() + card->width() - 30); ++x)
                if (!near(at(x, y), barColour, 40) && !near(at(x, y), over(kAccent, 0.12, barColour), 40))
                    lastInk = y;
        ASSERT_GE(lastInk, 0) << "no labels";
        EXPECT_GE(top.y() + card->height() - 1 - lastInk, 8) << "labels too close to the card's edge";
        const QColor navigationBackground = c.dark ? surfaceContainer : surface;
        EXPECT_TRUE(near(at(top.x() + card->width() - 30, top.y() + 6), navigationBackground)) << "bar";
        EXPECT_TRUE(near(at(c.width / 2.0, top.y() - 30), pageBackground)) << "page above the bar";
        auto *first = findItem(m_window->contentItem(), QStringLiteral("destination_0"));
        ASSERT_TRUE(first);
        auto *indicator = findItem(first, QStringLiteral("indicator"));
        ASSERT_TRUE(indicator);
        const QPointF pill = indicator->mapToScene(QPointF(4, 16));
        EXPECT_TRUE(near(at(pill.x(), pill.y()), over(kAccent, 0.12, navigationBackground))) << "indicator";
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, HomePixels,
                         ::testing::Values(Case{1000, 700, false, 1.0}, Case{1000, 700, true, 1.0},
                                           Case{400, 800, false, 1.0}, Case{400, 800, true, 1.0},
                                           Case{1000, 700, false, 0.8}, Case{400, 800, true, 1.4},
                                           Case{1000, 700, true, 1.4}, Case{400, 800, false, 0.8}));

} // namespace
