// The proxies page on a real X server: tabs and cards at 1280 x 800 and 400 x 800,
// light and dark, text scale 0.8 and 1.4. Screenshots go next to the test binary
// (proxies_<width>_<light|dark>_<scale>.png).
#include "providers/qml/facade.h"
#include "providers/runtime_providers.h"
#include "providers/settings_providers.h"
#include "providers/view_providers.h"
#include "qml_plugins.h"

#include "provider_fakes.h"
#include "widgets/color_scheme.h"
#include "widgets/theme.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "pixel_scene.h"

namespace st = quorvel::state;
namespace pr = quorvel::providers;
namespace models = quorvel::models;

using namespace quorvel::testing::pixels;

namespace {

struct Look4 {
    int width;
    bool dark;
    double scale;
};

class ProxiesPixels : public ::testing::TestWithParam<Look4>
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "pixel checks need a real X server";
        m_container = m_harness.make();
        m_container->notifier(pr::appSettingProvider)->update([](models::AppSettingProps s) {
            s.testUrl = QStringLiteral("http://t");
            return s;
        });
        QList<models::Group> groups;
        for (int g = 0; g < 8; ++g) {
            models::Group group;
            group.name = g == 0 ? QStringLiteral("节点选择") : QStringLiteral("Streaming group %1").arg(g);
            group.hidden = false;
            group.now = QStringLiteral("🇭🇰 HK 01 2x Netflix");
            for (const auto &n : {QStringLiteral("🇭🇰 HK 01 2x Netflix"), QStringLiteral("Japan Tokyo 03 OpenAI youtube"),
                                  QStringLiteral("US-NF-IP"), QStringLiteral("Singapore 05 with a rather long name that wraps")})
                group.all.append(models::Proxy{n, QStringLiteral("Shadowsocks"), std::nullopt});
            groups.append(group);
        }
        m_container->notifier(pr::groupsProvider)->setState(groups);
        auto delays = m_container->notifier(pr::delayDataSourceProvider);
        delays->setDelay({QStringLiteral("🇭🇰 HK 01 2x Netflix"), QStringLiteral("http://t"), 88});
        delays->setDelay({QStringLiteral("Japan Tokyo 03 OpenAI youtube"), QStringLiteral("http://t"), 720});
        delays->setDelay({QStringLiteral("US-NF-IP"), QStringLiteral("http://t"), -1});
        pr::qml::installContainer(m_container.get());
    }
    void TearDown() override
    {
        m_scene.reset();
        pr::qml::resetFacade();
        m_container.reset();
    }

    bool load(const Look4 &c, const QString &name)
    {
        m_container->notifier(pr::viewSizeProvider)->setState(models::ViewSize{double(c.width), 800});
        m_scene = std::make_unique<PixelScene>(QCoreApplication::applicationDirPath());
        const bool shown = m_scene->loadQml(R"(
import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Proxies
Rectangle {
    property bool dark: false
    property real textScale: 1
    color: Theme.scheme.surface
    Component.onCompleted: { Theme.scheme.dark = dark; Theme.textScale = textScale }
    ProxiesPage { objectName: "proxies"; anchors.fill: parent; followAccount: false }
}
)",
                                            Look{c.width, 800, c.dark, c.scale},
                                            {{QStringLiteral("width"), c.width}, {QStringLiteral("height"), 800}});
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

// Whether any pixel of the item's box is near the colour.
bool anyNear(const QImage &image, const QQuickItem *item, const QColor &colour, int tolerance = 40)
{
    const qreal dpr = image.devicePixelRatio();
    const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    for (int y = int(r.top() * dpr); y < int(r.bottom() * dpr); ++y)
        for (int x = int(r.left() * dpr); x < int(r.right() * dpr); ++x)
            if (distance(image.pixelColor(x, y), colour) <= tolerance)
                return true;
    return false;
}

TEST_P(ProxiesPixels, TabsCardsAndDelays)
{
    const Look4 c = GetParam();
    const QString name = QStringLiteral("proxies_%1_%2_%3")
                             .arg(c.width)
                             .arg(c.dark ? QStringLiteral("dark") : QStringLiteral("light"))
                             .arg(c.scale);
    ASSERT_TRUE(load(c, name));
    QQuickItem *root = m_scene->window()->contentItem();
    const QImage &image = m_scene->image();

    auto *card = findItem(root, QStringLiteral("proxyCard_🇭🇰 HK 01 2x Netflix"));
    ASSERT_TRUE(card);
    auto *other = findItem(root, QStringLiteral("proxyCard_US-NF-IP"));
    ASSERT_TRUE(other);
    // Columns: two at 400 px, six at 1280 px (ceil(width / 250)), less the 16 + 8 margins.
    const int columns = c.width > 600 ? 6 : 2;
    const double slot = (c.width - 24 - 8) / double(columns);
    EXPECT_NEAR(card->width(), slot - 8, 1.0);
    EXPECT_NEAR(other->mapToScene(QPointF(0, 0)).x() - card->mapToScene(QPointF(0, 0)).x(),
                c.width > 600 ? 2 * slot : 0, 1.0);

    // The selected card is drawn in the secondary container; another card is not.
    EXPECT_TRUE(near(m_scene->at(card, QPointF(card->width() / 2, card->height() - 3)),
                     schemeColor("secondaryContainer"), 6))
        << "selected card";
    EXPECT_FALSE(near(m_scene->at(other, QPointF(other->width() / 2, other->height() - 3)),
                      schemeColor("secondaryContainer"), 6))
        << "other card";

    // Delay classes: green under 600, amber at 600 and above, red for a failure.
    auto *fast = findItem(card, QStringLiteral("delayValue"));
    ASSERT_TRUE(fast);
    EXPECT_TRUE(anyNear(image, fast, QColor(0xFF4CAF50))) << "green delay";
    auto *slowCard = findItem(root, QStringLiteral("proxyCard_Japan Tokyo 03 OpenAI youtube"));
    ASSERT_TRUE(slowCard);
    EXPECT_TRUE(anyNear(image, findItem(slowCard, QStringLiteral("delayValue")), QColor(0xFFC57F0A))) << "amber";
    EXPECT_TRUE(anyNear(image, findItem(other, QStringLiteral("delayValue")), QColor(0xFFF44336))) << "red";

    // Every text of a card stays inside the card.
    const QRectF cardBox = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
    for (const char *part : {"cardName", "cardChips", "cardDesc", "delayText"}) {
        auto *item = findItem(card, QString::fromLatin1(part));
        ASSERT_TRUE(item) << part;
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        EXPECT_TRUE(cardBox.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box)) << part;
    }

    // The shown tab's caption is in the primary colour, and so is its underline.
    auto *tab = findItem(root, QStringLiteral("tab_节点选择"));
    ASSERT_TRUE(tab);
    EXPECT_TRUE(anyNear(image, tab, schemeColor("primary"), 20)) << "current tab";

    // A click on another tab shows that group's cards.
    auto *second = findItem(root, QStringLiteral("tab_Streaming group 1"));
    ASSERT_TRUE(second);
    QTest::mouseClick(m_scene->window(), Qt::LeftButton, {},
                      second->mapToScene(QPointF(second->width() / 2, second->height() / 2)).toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return findItem(root, QStringLiteral("groupView_Streaming group 1")) != nullptr; },
                                5000))
        << "the clicked tab's group is shown";
}

INSTANTIATE_TEST_SUITE_P(Looks, ProxiesPixels,
                         ::testing::Values(Look4{1280, false, 0.8}, Look4{1280, true, 1.4}, Look4{400, false, 1.4},
                                           Look4{400, true, 0.8}, Look4{1280, false, 1.4}, Look4{400, true, 1.4}));

} // namespace
