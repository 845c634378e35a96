// The home page on a real X server: the side bar at 1000 x 700 and the bottom bar at
// 400 x 800, light and dark, text scale 0.8 and 1.4. Screenshots go to the screenshots
// folder next to the test (home_<width>x<height>_<light|dark>_<scale>.png).
#include "providers/navigation_providers.h"
#include "providers/qml/facade.h"

#include "pixel_scene.h"
#include "provider_fakes.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(Quorvel_StatePlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_Views_HomePlugin)

namespace st = quorvel::state;
namespace pr = quorvel::providers;
namespace models = quorvel::models;

using quorvel::testing::pixels::findItem;
using quorvel::testing::pixels::Look;
using quorvel::testing::pixels::near;
using quorvel::testing::pixels::over;
using quorvel::testing::pixels::PixelScene;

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

    // The page on a black backdrop; saved as home_<width>x<height>_<scheme>_<scale>.png
    // once the colour animations and the side-width write are done.
    bool load(const Case &c)
    {
        m_container->notifier(pr::viewSizeProvider)->setState(models::ViewSize{double(c.width), double(c.height)});
        m_scene = std::make_unique<PixelScene>(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
        const Look look{c.width, c.height, c.dark, c.scale};
        if (!m_scene->loadQml(R"(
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
                              look))
            return false;
        m_scene->grab(QStringLiteral("home_%1x%2_%3_%4").arg(c.width).arg(c.height).arg(look.scheme()).arg(c.scale),
                      400);
        return true;
    }

    QColor schemeColor(const char *role)
    {
        QQmlComponent c(m_scene->engine());
        c.setData(QStringLiteral("import QtQuick; import Quorvel.Widgets; QtObject { property color v: Theme.scheme.%1 }")
                      .arg(QLatin1String(role))
                      .toUtf8(),
                  QUrl());
        std::unique_ptr<QObject> o(c.create());
        return o ? o->property("v").value<QColor>() : QColor();
    }

    pr::testing::Harness m_harness;
    std::unique_ptr<st::Container> m_container;
    std::unique_ptr<PixelScene> m_scene;
};

TEST_P(HomePixels, BarsAndColours)
{
    const Case c = GetParam();
    ASSERT_TRUE(load(c));
    const QImage &image = m_scene->image();
    ASSERT_FALSE(image.isNull());
    const qreal dpr = image.devicePixelRatio();
    auto at = [&](double x, double y) { return image.pixelColor(int(x * dpr), int(y * dpr)); };
    QQuickItem *content = m_scene->window()->contentItem();

    const QColor surface = schemeColor("surface");
    const QColor surfaceContainer = schemeColor("surfaceContainer");
    const QColor pageBackground = c.dark ? surface : QColor(0xF6, 0xFA, 0xFF);
    if (c.width > 600) {
        // Side bar: 90 wide in the surface-container colour, the first tile selected.
        EXPECT_TRUE(near(at(3, c.height - 3), surfaceContainer)) << "side bar";
        EXPECT_TRUE(near(at(95, c.height - 3), pageBackground)) << "page starts at 90";
        auto *tile = findItem(content, QStringLiteral("sidebarItem_0"));
        ASSERT_TRUE(tile);
        const QPointF corner = tile->mapToScene(QPointF(6, 6));
        EXPECT_EQ(tile->width(), 74);
        EXPECT_EQ(tile->height(), 70);
        EXPECT_TRUE(near(at(corner.x() + 2, corner.y() + 6), over(kAccent, 0.12, surfaceContainer))) << "selected tile";
        auto *other = findItem(content, QStringLiteral("sidebarItem_2"));
        ASSERT_TRUE(other);
        const QPointF otherCorner = other->mapToScene(QPointF(8, 8));
        EXPECT_TRUE(near(at(otherCorner.x(), otherCorner.y()), surfaceContainer)) << "unselected tile is clear";
        EXPECT_EQ(m_container->read(pr::sideWidthProvider), 90.0);
        // The mark at the top: the accent square with rounded corners, a white letter.
        auto *icon = findItem(content, QStringLiteral("appIcon"));
        ASSERT_TRUE(icon);
        const QPointF origin = icon->mapToScene(QPointF(0, 0));
        EXPECT_EQ(origin, QPointF(24, 16));
        EXPECT_TRUE(near(at(origin.x() + 0.5, origin.y() + 0.5), surfaceContainer)) << "outside the rounded corner";
        EXPECT_TRUE(near(at(origin.x() + 3, origin.y() + 21), kAccent)) << "mark's accent";
        int whiteAcross = 0;
        for (int x = 6; x < 36; ++x)
            whiteAcross += near(at(origin.x() + x, origin.y() + 21), Qt::white, 40) ? 1 : 0;
        EXPECT_GE(whiteAcross, 4) << "the letter's strokes across the middle";
    } else {
        // Bottom bar: a 72-high card 12 px above the bottom edge.
        auto *card = findItem(content, QStringLiteral("bottomBarCard"));
        ASSERT_TRUE(card);
        const QPointF top = card->mapToScene(QPointF(0, 0));
        EXPECT_EQ(card->height(), 72);
        EXPECT_EQ(top.y() + card->height(), c.height - 12);
        const QColor navigationBackground = c.dark ? surfaceContainer : surface;
        EXPECT_TRUE(near(at(top.x() + card->width() - 30, top.y() + 6), navigationBackground)) << "bar";
        EXPECT_TRUE(near(at(c.width / 2.0, top.y() - 30), pageBackground)) << "page above the bar";
        auto *first = findItem(content, QStringLiteral("destination_0"));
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
