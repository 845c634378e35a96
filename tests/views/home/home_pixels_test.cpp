// The home page on a real X server: the side bar at 1000 x 700 and the bottom bar at
// 400 x 800, light and dark, text scale 0.8 and 1.4. Screenshots go next to the test
// binary (home_<width>x<height>_<light|dark>_<scale>.png).
#include "providers/navigation_providers.h"
#include "providers/qml/facade.h"
#include "qml_plugins.h"

#include "provider_fakes.h"
#include "widgets/color_scheme.h"
#include "widgets/theme.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "pixel_contrast.h"
#include "pixel_scene.h"

#include <memory>

namespace st = quorvel::state;
namespace pr = quorvel::providers;
namespace models = quorvel::models;

using namespace quorvel::testing::pixels;

namespace {

const QColor kAccent(0x2F, 0x8A, 0xF7);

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
        m_scene.reset();
        pr::qml::resetFacade();
        m_container.reset();
    }

    // The page on a black backdrop, drawn and settled (colour animations and the
    // side-width write), saved as `name` next to the test binary.
    bool load(const Case &c, const QString &name)
    {
        m_container->notifier(pr::viewSizeProvider)->setState(models::ViewSize{double(c.width), double(c.height)});
        m_scene = std::make_unique<PixelScene>(QCoreApplication::applicationDirPath());
        const bool shown = m_scene->loadQml(R"(
import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Home
Rectangle {
    property bool dark: false
    property real textScale: 1
    color: "black"
    Component.onCompleted: { Theme.scheme.dark = dark; Theme.textScale = textScale }
    HomePage { objectName: "home"; anchors.fill: parent }
}
)",
                                            Look{c.width, c.height, c.dark, c.scale},
                                            {{QStringLiteral("width"), c.width}, {QStringLiteral("height"), c.height}});
        if (shown)
            m_scene->grab(name, 400);
        return shown;
    }

    [[nodiscard]] QColor schemeColor(const char *role) const
    {
        return m_scene->theme()->scheme()->property(role).value<QColor>();
    }

    pr::testing::Harness m_harness;
    std::unique_ptr<st::Container> m_container;
    std::unique_ptr<PixelScene> m_scene;
};

TEST_P(HomePixels, BarsAndColours)
{
    const Case c = GetParam();
    const QString name = QStringLiteral("home_%1x%2_%3_%4")
                             .arg(c.width)
                             .arg(c.height)
                             .arg(c.dark ? QStringLiteral("dark") : QStringLiteral("light"))
                             .arg(c.scale);
    ASSERT_TRUE(load(c, name));
    QQuickWindow *window = m_scene->window();
    ASSERT_FALSE(m_scene->image().isNull());
    const qreal dpr = m_scene->image().devicePixelRatio();
    auto at = [&](double x, double y) { return m_scene->at(int(x * dpr), int(y * dpr)); };

    const QColor surface = schemeColor("surface");
    const QColor surfaceContainer = schemeColor("surfaceContainer");
    const QColor pageBackground = c.dark ? surface : QColor(0xF6, 0xFA, 0xFF);
    if (c.width > 600) {
        // Side bar: 90 wide in the surface-container colour, the first tile selected.
        EXPECT_TRUE(near(at(3, c.height - 3), surfaceContainer)) << "side bar";
        EXPECT_TRUE(near(at(95, c.height - 3), pageBackground)) << "page starts at 90";
        auto *tile = findItem(window->contentItem(), QStringLiteral("sidebarItem_0"));
        ASSERT_TRUE(tile);
        const QPointF corner = tile->mapToScene(QPointF(6, 6));
        EXPECT_EQ(tile->width(), 74);
        EXPECT_EQ(tile->height(), 70);
        EXPECT_TRUE(near(at(corner.x() + 2, corner.y() + 6), over(kAccent, 0.12, surfaceContainer))) << "selected tile";
        auto *other = findItem(window->contentItem(), QStringLiteral("sidebarItem_2"));
        ASSERT_TRUE(other);
        const QPointF otherCorner = other->mapToScene(QPointF(8, 8));
        EXPECT_TRUE(near(at(otherCorner.x(), otherCorner.y()), surfaceContainer)) << "unselected tile is clear";
        EXPECT_EQ(m_container->read(pr::sideWidthProvider), 90.0);
        // The mark at the top: the accent square with rounded corners, a white letter.
        auto *icon = findItem(window->contentItem(), QStringLiteral("appIcon"));
        ASSERT_TRUE(icon);
        auto *picture = findItem(icon, QStringLiteral("appIconPicture"));
        ASSERT_TRUE(picture);
        EXPECT_TRUE(QTest::qWaitFor([&] { return picture->isVisible(); }, 5000)) << "the shipped picture is shown";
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
        QTest::mouseMove(window, QPoint(c.width / 2, c.height / 2));
        QTest::qWait(50);
        QTest::mouseMove(window, onTile);
        QQuickItem *tipText = nullptr;
        int polls = 0;
        auto tipShown = [&] {
            tipText = findItem(window->contentItem(), QStringLiteral("tileTooltipText"));
            if (tipText && tipText->isVisible() && tipText->width() > 0)
                return true;
            if (++polls % 50 == 0) {
                // One pixel to and fro, so each move is a real change of position.
                QTest::mouseMove(window, onTile + QPoint((polls / 50) % 2, 0));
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
        saveScreenshot(tipImage, QCoreApplication::applicationDirPath(), QStringLiteral("tooltip_") + name);
        QTest::mouseMove(window, QPoint(c.width - 10, c.height - 10));
    } else {
        // Bottom bar: a card 12 px above the bottom edge, 72 high unless the labels need
        // more: their ink ends at least 8 above the card's lower edge.
        auto *card = findItem(window->contentItem(), QStringLiteral("bottomBarCard"));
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
        // In the page's side margin: the first page's own cards may reach down to the bar.
        EXPECT_TRUE(near(at(4, top.y() - 30), pageBackground)) << "page above the bar";
        auto *first = findItem(window->contentItem(), QStringLiteral("destination_0"));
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
