// The proxies page on a real X server: tabs and cards at 1280 x 800 and 400 x 800,
// light and dark, text scale 0.8 and 1.4. Screenshots go next to the test binary
// (proxies_<width>_<light|dark>_<scale>.png).
#include "providers/database_lists.h"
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

#include <map>
#include <vector>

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

    bool load(const Look4 &c, const QString &name, const QByteArray &body = "ProxiesPage { objectName: \"proxies\"; anchors.fill: parent; followAccount: false }")
    {
        m_container->notifier(pr::viewSizeProvider)->setState(models::ViewSize{double(c.width), 800});
        m_scene = std::make_unique<PixelScene>(QCoreApplication::applicationDirPath());
        QByteArray qml = R"(
import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Proxies
Rectangle {
    property bool dark: false
    property real textScale: 1
    color: Theme.scheme.surface
    Component.onCompleted: { Theme.scheme.dark = dark; Theme.textScale = textScale }
    @BODY@
}
)";
        qml.replace("@BODY@", body);
        const bool shown = m_scene->loadQml(qml, Look{c.width, 800, c.dark, c.scale},
                                            {{QStringLiteral("width"), c.width}, {QStringLiteral("height"), 800}});
        if (shown)
            m_scene->grab(name, 400);
        return shown;
    }
    [[nodiscard]] QColor schemeColor(const char *role) const
    {
        return m_scene->theme()->scheme()->property(role).value<QColor>();
    }
    // Whether a card is filled as the selected one (sampled just above its bottom edge).
    [[nodiscard]] bool selectedFill(QQuickItem *card) const
    {
        return near(m_scene->at(card, QPointF(card->width() / 2, card->height() - 3)),
                    schemeColor("secondaryContainer"), 6);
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

// The screenshot's name: <prefix>_<width>_<light|dark>_<scale>.
QString shotName(const char *prefix, const Look4 &c)
{
    return QStringLiteral("%1_%2_%3_%4")
        .arg(QString::fromLatin1(prefix))
        .arg(c.width)
        .arg(c.dark ? QStringLiteral("dark") : QStringLiteral("light"))
        .arg(c.scale);
}

QPointF topLeft(const QQuickItem *item)
{
    return item->mapToScene(QPointF(0, 0));
}

QRectF sceneBox(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Each named part of `whole` lies inside it (half a pixel of slack for rounding).
void expectPartsInside(QQuickItem *whole, std::initializer_list<const char *> parts)
{
    const QRectF box = sceneBox(whole).adjusted(-0.5, -0.5, 0.5, 0.5);
    for (const char *part : parts) {
        auto *item = findItem(whole, QString::fromLatin1(part));
        ASSERT_TRUE(item) << part;
        EXPECT_TRUE(box.contains(sceneBox(item))) << part;
    }
}

// The looks every scene but the tab layout's is drawn in (the narrow dark one at the
// larger scale too, where text runs out of room first).
const auto kSheetLooks = ::testing::Values(Look4{1280, false, 0.8}, Look4{1280, true, 1.4}, Look4{400, false, 1.4},
                                          Look4{400, true, 0.8}, Look4{400, true, 1.4});

TEST_P(ProxiesPixels, TabsCardsAndDelays)
{
    const Look4 c = GetParam();
    const QString name = shotName("proxies", c);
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
    EXPECT_NEAR(topLeft(other).x() - topLeft(card).x(),
                c.width > 600 ? 2 * slot : 0, 1.0);

    // The selected card is drawn in the secondary container; another card is not.
    EXPECT_TRUE(selectedFill(card)) << "selected card";
    EXPECT_FALSE(selectedFill(other)) << "other card";

    // Delay classes: green under 600, amber at 600 and above, red for a failure.
    auto *fast = findItem(card, QStringLiteral("delayValue"));
    ASSERT_TRUE(fast);
    EXPECT_TRUE(anyNear(image, fast, QColor(0xFF4CAF50))) << "green delay";
    auto *slowCard = findItem(root, QStringLiteral("proxyCard_Japan Tokyo 03 OpenAI youtube"));
    ASSERT_TRUE(slowCard);
    EXPECT_TRUE(anyNear(image, findItem(slowCard, QStringLiteral("delayValue")), QColor(0xFFC57F0A))) << "amber";
    EXPECT_TRUE(anyNear(image, findItem(other, QStringLiteral("delayValue")), QColor(0xFFF44336))) << "red";

    // Every text of a card stays inside the card.
    expectPartsInside(card, {"cardName", "cardChips", "cardDesc", "delayText"});

    // The shown tab's caption is in the primary colour, and so is its underline.
    auto *tab = findItem(root, QStringLiteral("tab_节点选择"));
    ASSERT_TRUE(tab);
    EXPECT_TRUE(anyNear(image, tab, schemeColor("primary"), 20)) << "current tab";

    // The grid is one Tab stop: with the keyboard's focus its current card carries the ring.
    auto *grid = findItem(root, QStringLiteral("proxyGrid"));
    ASSERT_TRUE(grid);
    grid->forceActiveFocus(Qt::TabFocusReason);
    m_scene->grab(name + QStringLiteral("_focus"), 200);
    QQuickItem *ring = nullptr;
    // The ring is made on demand, one level down in the background.
    for (auto *holder : card->property("background").value<QQuickItem *>()->childItems()) {
        for (auto *child : holder->childItems()) {
            if (child->objectName() == QLatin1String("focusRing") && child->isVisible())
                ring = child;
        }
    }
    ASSERT_TRUE(ring) << "the current card's ring";
    EXPECT_TRUE(anyNear(m_scene->image(), ring, schemeColor("secondary"), 24)) << "drawn in the secondary colour";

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


// The list layout: folded and unfolded groups, the pinned header over the list, cards in rows.
class ProxiesListPixels : public ProxiesPixels
{
};

TEST_P(ProxiesListPixels, HeadersRowsAndThePinnedHeader)
{
    const Look4 c = GetParam();
    models::Profile profile;
    profile.id = 1;
    profile.label = QStringLiteral("p");
    profile.unfoldSet.insert(QStringLiteral("节点选择"));
    m_container->notifier(pr::profilesProvider)->put(profile);
    m_container->notifier(pr::currentProfileIdProvider)->setState(1);
    m_container->notifier(pr::proxiesStyleSettingProvider)->update([](models::ProxiesStyleProps s) {
        s.type = models::ProxiesType::list;
        return s;
    });
    const QString name = shotName("proxies_list", c);
    ASSERT_TRUE(load(c, name));
    QQuickItem *root = m_scene->window()->contentItem();
    const QImage &image = m_scene->image();

    auto *list = findItem(root, QStringLiteral("proxiesList"));
    ASSERT_TRUE(list);
    auto *open = findItem(list, QStringLiteral("listHeader_节点选择"));
    auto *folded = findItem(list, QStringLiteral("listHeader_Streaming group 1"));
    ASSERT_TRUE(open && folded);
    // Headers span the list less its 16-px padding; the unfolded one shows locate and delay test.
    EXPECT_NEAR(open->width(), c.width - 32, 1.0);
    EXPECT_TRUE(findItem(open, QStringLiteral("headerLocate"))->isVisible());
    EXPECT_FALSE(findItem(folded, QStringLiteral("headerLocate"))->isVisible());
    // The expand button: the accent at 12 % over the header's filled card.
    auto *expand = findItem(open, QStringLiteral("headerExpand"));
    ASSERT_TRUE(expand);
    EXPECT_TRUE(anyNear(image, expand, QColor(0xFF2F8AF7), 30)) << "accent chevron";

    // The unfolded group's cards sit in rows below its header, as many as the columns.
    auto *first = findItem(list, QStringLiteral("proxyCard_🇭🇰 HK 01 2x Netflix"));
    auto *second = findItem(list, QStringLiteral("proxyCard_Japan Tokyo 03 OpenAI youtube"));
    ASSERT_TRUE(first && second);
    EXPECT_GT(topLeft(first).y(), sceneBox(open).bottom());
    const int columns = c.width > 600 ? 6 : 2;
    const double slot = (c.width - 32 - 8.0 * (columns - 1)) / columns;
    EXPECT_NEAR(first->width(), slot, 1.0);
    EXPECT_NEAR(topLeft(second).x() - topLeft(first).x(), slot + 8, 1.0);
    EXPECT_TRUE(selectedFill(first)) << "the selected card";
    // Every text of a header stays inside it, and a selected name too long for its room
    // (rich text with a flag, which Qt does not elide) is cut at its box, never running
    // on under the buttons.
    expectPartsInside(open, {"headerName", "headerType", "headerSelected", "headerExpand"});
    for (QQuickItem *header : {open, folded}) {
        for (const char *part : {"headerName", "headerSelected"}) {
            auto *text = findItem(header, QString::fromLatin1(part));
            ASSERT_TRUE(text) << part;
            EXPECT_TRUE(text->clip() || text->property("contentWidth").toReal() <= text->width() + 0.5) << part;
        }
        EXPECT_LE(sceneBox(findItem(header, QStringLiteral("headerSelected"))).right(),
                  sceneBox(findItem(header, QStringLiteral("headerExpand"))).left());
    }

    // Scrolled into the group: its header stays pinned at the top, on the surface colour.
    const double extent = list->property("contentHeight").toDouble() - list->height();
    // Inside the first group, before the next header reaches the pinned one.
    list->setProperty("contentY", std::min(40.0, std::max(0.0, extent)));
    m_scene->grab(name + QStringLiteral("_scrolled"), 200);
    auto *pinned = findItem(root, QStringLiteral("pinnedListHeader"));
    ASSERT_TRUE(pinned);
    if (list->property("contentY").toDouble() > 0) {
        EXPECT_NEAR(list->mapFromScene(topLeft(pinned)).y(), 16, 1.0) << "pinned at the top";
        EXPECT_EQ(pinned->property("groupName").toString(), QStringLiteral("节点选择"));
        EXPECT_TRUE(near(m_scene->at(pinned->parentItem(), QPointF(4, 4)), schemeColor("surface"), 3)) << "on the surface";
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, ProxiesListPixels, kSheetLooks);

// The providers sheet: two sections, descriptions, usage and the chips.
class ProvidersPixels : public ProxiesPixels
{
};

TEST_P(ProvidersPixels, SectionsRowsAndChips)
{
    const Look4 c = GetParam();
    auto provider = [](const QString &name, const QString &type, const QString &vehicle, qint64 count) {
        models::ExternalProvider p;
        p.name = name;
        p.type = type;
        p.vehicleType = vehicle;
        p.count = count;
        p.updateAt = QDateTime::currentDateTimeUtc().addSecs(-3 * 3600);
        return p;
    };
    auto sub = provider(QStringLiteral("机场订阅 with a long name that has to wrap"), QStringLiteral("Proxy"),
                        QStringLiteral("HTTP"), 128);
    sub.subscriptionInfo = models::SubscriptionInfo{1LL << 30, 3LL << 30, 100LL << 30, 0};
    m_container->notifier(pr::providersProvider)
        ->setState({sub, provider(QStringLiteral("local"), QStringLiteral("Proxy"), QStringLiteral("File"), 0),
                    provider(QStringLiteral("ads"), QStringLiteral("Rule"), QStringLiteral("HTTP"), 5000)});
    m_container->notifier(pr::isUpdatingProvider(QStringLiteral("provider_ads")))->setState(true);
    const QString name = shotName("providers", c);
    ASSERT_TRUE(load(c, name, "ProvidersView { anchors.fill: parent }"));
    QQuickItem *root = m_scene->window()->contentItem();
    const QImage &image = m_scene->image();

    auto *proxySection = findItem(root, QStringLiteral("providersSection_Proxy"));
    auto *ruleSection = findItem(root, QStringLiteral("providersSection_Rule"));
    ASSERT_TRUE(proxySection && ruleSection);
    auto *subRow = findItem(root, QStringLiteral("provider_机场订阅 with a long name that has to wrap"));
    auto *localRow = findItem(root, QStringLiteral("provider_local"));
    auto *adsRow = findItem(root, QStringLiteral("provider_ads"));
    ASSERT_TRUE(subRow && localRow && adsRow);
    EXPECT_LT(topLeft(proxySection).y(), topLeft(subRow).y());
    EXPECT_LT(topLeft(localRow).y(), topLeft(ruleSection).y());
    EXPECT_LT(topLeft(ruleSection).y(), topLeft(adsRow).y());

    // The file provider has only Upload; the updating one a spinner instead of Sync.
    EXPECT_TRUE(findItem(subRow, QStringLiteral("providerSync"))->isVisible());
    EXPECT_FALSE(findItem(localRow, QStringLiteral("providerSync"))->isVisible());
    EXPECT_FALSE(findItem(localRow, QStringLiteral("providerDesc"))->property("text").toString().contains(u'·'))
        << "no entries: the time alone";
    EXPECT_FALSE(findItem(adsRow, QStringLiteral("providerSync"))->isVisible());
    EXPECT_TRUE(findItem(adsRow, QStringLiteral("providerUpdating"))->isVisible());
    // The usage bar in the primary colour; every text of a row inside the row.
    auto *bar = findItem(subRow, QStringLiteral("usageBar"));
    ASSERT_TRUE(bar);
    EXPECT_TRUE(anyNear(image, bar, schemeColor("primary"), 12)) << "usage bar";
    expectPartsInside(subRow, {"providerName", "providerDesc", "providerUpload", "providerSync"});
    for (const char *part : {"providerName", "providerDesc", "providerUpload", "providerSync"})
        EXPECT_LE(sceneBox(findItem(subRow, QString::fromLatin1(part))).right(), c.width - 15.5) << part;
}

INSTANTIATE_TEST_SUITE_P(Looks, ProvidersPixels, kSheetLooks);

// The groups sheet: one card per shown group, the current one selected.
class GroupsSheetPixels : public ProxiesPixels
{
};

TEST_P(GroupsSheetPixels, CardsAndTheCurrentGroup)
{
    const Look4 c = GetParam();
    const QString name = shotName("groups_sheet", c);
    ASSERT_TRUE(load(c, name,
                     "ProxyGroupsModel { id: shownGroups }\n"
                     "ProxyGroupsSheet { anchors.fill: parent; groups: shownGroups; "
                     "currentName: \"Streaming group 1\" }"));
    QQuickItem *root = m_scene->window()->contentItem();
    auto *current = findItem(root, QStringLiteral("groupCard_Streaming group 1"));
    auto *other = findItem(root, QStringLiteral("groupCard_节点选择"));
    ASSERT_TRUE(current && other);
    EXPECT_TRUE(selectedFill(current)) << "the current group";
    EXPECT_FALSE(selectedFill(other));
    // Inside the 16-px padding, and each run of cards centred: as much room left of
    // its first card as right of its last.
    std::map<int, std::pair<double, double>> runs; // top -> (left, right)
    for (int g = 0; g < 8; ++g) {
        auto *card = findItem(root, g == 0 ? QStringLiteral("groupCard_节点选择")
                                           : QStringLiteral("groupCard_Streaming group %1").arg(g));
        ASSERT_TRUE(card) << g;
        const QRectF box = sceneBox(card);
        EXPECT_GE(box.left(), 15.5) << g;
        EXPECT_LE(box.right(), c.width - 15.5) << g;
        auto &run = runs.try_emplace(qRound(box.top()), box.left(), box.right()).first->second;
        run = {std::min(run.first, box.left()), std::max(run.second, box.right())};
    }
    if (c.width < 600) {
        EXPECT_GE(runs.size(), 2u) << "the cards wrap at the sheet's width";
    }
    for (const auto &[top, run] : runs)
        EXPECT_NEAR(run.first - 16, (c.width - 16) - run.second, 1.0) << "the run at " << top;
}

INSTANTIATE_TEST_SUITE_P(Looks, GroupsSheetPixels, kSheetLooks);

// Every shown text item under `item` (those with a painted width).
void collectShownTexts(QQuickItem *item, QList<QQuickItem *> &out)
{
    if (!item->isVisible())
        return;
    if (item->metaObject()->indexOfProperty("contentWidth") >= 0 && item->metaObject()->indexOfProperty("text") >= 0
        && item->metaObject()->indexOfProperty("wrapMode") >= 0)
        out.append(item);
    for (QQuickItem *child : item->childItems())
        collectShownTexts(child, out);
}

// The view settings sheet: its sections top to bottom, the stored choice of each one
// selected, every card's label inside its card and every card inside its row.
class SettingSheetPixels : public ProxiesPixels
{
};

TEST_P(SettingSheetPixels, SectionsAndTheStoredChoices)
{
    const Look4 c = GetParam();
    m_container->notifier(pr::proxiesStyleSettingProvider)->update([](models::ProxiesStyleProps s) {
        s.type = models::ProxiesType::list; // the icon style section shows only for the list
        s.sortType = models::ProxiesSortType::delay;
        s.layout = models::ProxiesLayout::tight;
        s.cardType = models::ProxyCardType::shrink;
        s.iconStyle = models::ProxiesIconStyle::none;
        return s;
    });
    const QString name = shotName("setting_sheet", c);
    ASSERT_TRUE(load(c, name, "ProxiesSettingSheet { anchors.fill: parent }"));
    QQuickItem *root = m_scene->window()->contentItem();

    struct Section {
        const char *key;
        std::vector<const char *> cards;
        int chosen;
    };
    const std::vector<Section> sections = {
        {"style", {"tab", "list"}, 1},
        {"sort", {"defaultText", "delay", "name"}, 1},
        {"layout", {"loose", "standard", "tight"}, 2},
        {"size", {"expand", "shrink", "min"}, 1},
        {"iconStyle", {"none", "standard", "onlyIcon"}, 0},
    };
    double lastBottom = 0;
    for (const auto &section : sections) {
        SCOPED_TRACE(section.key);
        auto *box = findItem(root, QStringLiteral("section_%1").arg(QString::fromLatin1(section.key)));
        ASSERT_TRUE(box && box->isVisible());
        EXPECT_GE(sceneBox(box).top(), lastBottom - 0.5) << "below the section before it";
        lastBottom = sceneBox(box).bottom();
        for (size_t i = 0; i < section.cards.size(); ++i) {
            SCOPED_TRACE(section.cards[i]);
            auto *loader = findItem(box, QStringLiteral("card_%1_%2").arg(QString::fromLatin1(section.key),
                                                                           QString::fromLatin1(section.cards[i])));
            ASSERT_TRUE(loader);
            auto *card = loader->property("item").value<QQuickItem *>();
            ASSERT_TRUE(card);
            EXPECT_EQ(selectedFill(card), int(i) == section.chosen);
            // The row scrolls sideways, so only its first card is sure to be in sight.
            const QRectF cardBox = sceneBox(card);
            if (i == 0) {
                EXPECT_NEAR(cardBox.left(), 16, 0.5);
            }
            const QRectF row = sceneBox(loader->parentItem()->parentItem()); // the row's view
            EXPECT_GE(cardBox.top(), row.top() - 0.5);
            EXPECT_LE(cardBox.bottom(), row.bottom() + 0.5) << "the card fits its row's height";
            QList<QQuickItem *> texts; // the label, and the icon's glyph on the larger cards
            collectShownTexts(card, texts);
            ASSERT_FALSE(texts.isEmpty());
            for (QQuickItem *t : texts) {
                const QRectF text = sceneBox(t);
                const qreal painted = t->property("contentWidth").toReal();
                EXPECT_GE(text.left(), cardBox.left());
                EXPECT_LE(text.left() + painted, cardBox.right() + 0.5) << t->property("text").toString().toStdString();
                EXPECT_GE(text.top(), cardBox.top() - 0.5);
                EXPECT_LE(text.bottom(), cardBox.bottom() + 0.5);
            }
        }
    }
    EXPECT_LE(lastBottom, 800.5) << "every section in sight";
}

INSTANTIATE_TEST_SUITE_P(Looks, SettingSheetPixels, kSheetLooks);

} // namespace
