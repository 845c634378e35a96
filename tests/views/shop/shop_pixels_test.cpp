// The shop page on a real X server at 1280 and 400 px, light and dark, text scale 0.8
// and 1.4, saved as PNG next to the test. Read at known places: the page background
// (the pale blue when light, the surface when dark), the cards' surface, the brand
// blue of a choose button and the disabled look of a plan not for sale; every card
// stays inside the window's width and every text inside its card.
#include "qml_plugins.h"
#include "pixel_scene.h"
#include "shop_fixture.h"

#ifdef QUORVEL_FAKE_PANEL
#include "fake_panel_process.h"
#include "panel/auth_service.h"

#include <QTemporaryDir>
#endif

#include "widgets/color_scheme.h"
#include "widgets/theme.h"

#include <QQuickItem>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace quorvel::testing::pixels;

namespace {

const QColor kBrand(0xFF2F8AF7);
const QColor kLightPage(0xFFF6FAFF);

/// Every text below `item` fits inside `box` (horizontally).
void expectTextsInside(QQuickItem *item, QQuickItem *box, const std::string &what)
{
    for (QQuickItem *child : item->childItems()) {
        if (child->isVisible() && child->inherits("QQuickText") && child->width() > 0) {
            const QRectF r = child->mapRectToItem(box, QRectF(0, 0, child->width(), child->height()));
            const double painted = child->property("contentWidth").toDouble();
            EXPECT_GE(r.left(), -0.5) << what << " " << child->property("text").toString().toStdString();
            EXPECT_LE(r.left() + std::min(painted, child->width()), box->width() + 0.5)
                << what << " " << child->property("text").toString().toStdString();
            EXPECT_LE(painted, child->width() + 0.5) << what << " " << child->property("text").toString().toStdString();
        }
        expectTextsInside(child, box, what);
    }
}

/// The feature lines of a card stand one under the other without overlapping.
void expectLinesApart(QQuickItem *card, const std::string &what)
{
    QList<QRectF> lines;
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        for (QQuickItem *child : item->childItems()) {
            if (child->objectName() == QLatin1String("featureText"))
                lines.append(child->mapRectToItem(card, QRectF(0, 0, child->width(), child->height())));
            walk(child);
        }
    };
    walk(card);
    EXPECT_FALSE(lines.isEmpty()) << what;
    for (qsizetype i = 1; i < lines.size(); ++i)
        EXPECT_GE(lines[i].top(), lines[i - 1].bottom() - 0.5) << what << " feature line " << i;
    for (const QRectF &line : lines)
        EXPECT_LE(line.bottom(), card->height() + 0.5) << what;
}

} // namespace

TEST(ShopPixels, PlansAtBothWidthsLightAndDark)
{
    auto fixture = std::make_shared<quorvel::testing::ShopFixture>();
    quorvel::shop::installShopDeps(fixture->deps(fixture));
    const QSize sizes[] = {{1280, 800}, {400, 800}};
    for (const QSize size : sizes) {
        for (const bool dark : {false, true}) {
            for (const double scale : {0.8, 1.4}) {
                const QString name = QStringLiteral("shop-%1x%2-%3-%4")
                                         .arg(size.width())
                                         .arg(size.height())
                                         .arg(dark ? "dark" : "light")
                                         .arg(scale);
                const std::string what = name.toStdString();
                SCOPED_TRACE(what);
                PixelScene r(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
                ASSERT_TRUE(r.load(QUrl::fromLocalFile(QStringLiteral(QUORVEL_PIXEL_SCENE)),
                                   Look{size.width(), size.height(), dark, scale}));
                r.grab(name, 400);
                const auto *scheme = r.theme()->scheme();
                const QColor page = dark ? scheme->surface() : kLightPage;
                // In the grid's left margin, the page background.
                expectNear(r.at(8, size.height() / 2), page, what + " page");

                auto *standard = r.find("planCard_1");
                auto *premium = r.find("planCard_2");
                auto *max = r.find("planCard_3");
                ASSERT_TRUE(standard && premium && max);
                const bool twoColumns = size.width() >= 640;
                EXPECT_EQ(std::abs(standard->y() - premium->y()) < 1, twoColumns) << what;
                for (QQuickItem *card : {standard, premium, max}) {
                    const QRectF box = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
                    EXPECT_GE(box.left(), 20 - 0.5) << what;
                    EXPECT_LE(box.right(), size.width() - 20 + 0.5) << what;
                    expectTextsInside(card, card, what);
                    expectLinesApart(card, what);
                }
                // The card's surface just inside its top-left corner's straight edge.
                expectNear(r.at(standard, {standard->width() / 2, 3}), scheme->surface(), what + " card");
                auto *choose = findItem(standard, QStringLiteral("chooseButton"));
                ASSERT_NE(choose, nullptr);
                expectNear(r.at(choose, {6, choose->height() / 2}), kBrand, what + " choose button");
                auto *closed = findItem(premium, QStringLiteral("chooseButton"));
                ASSERT_NE(closed, nullptr);
                EXPECT_GT(distance(r.at(closed, {6, closed->height() / 2}), kBrand), 60) << what;
                EXPECT_EQ(choose->height(), 52) << what;
            }
        }
    }
    quorvel::shop::installShopDeps(std::nullopt);
}

TEST(ShopPixels, OrderPageAtBothWidthsLightAndDark)
{
    auto fixture = std::make_shared<quorvel::testing::ShopFixture>();
    quorvel::shop::installShopDeps(fixture->deps(fixture));
    const QSize sizes[] = {{1280, 800}, {400, 800}};
    for (const QSize size : sizes) {
        for (const bool dark : {false, true}) {
            for (const double scale : {0.8, 1.4}) {
                const QString name = QStringLiteral("order-%1x%2-%3-%4")
                                         .arg(size.width())
                                         .arg(size.height())
                                         .arg(dark ? "dark" : "light")
                                         .arg(scale);
                const std::string what = name.toStdString();
                SCOPED_TRACE(what);
                PixelScene r(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
                ASSERT_TRUE(r.load(QUrl::fromLocalFile(QStringLiteral(QUORVEL_PIXEL_SCENE)),
                                   Look{size.width(), size.height(), dark, scale}, {{"page", "order"}}));
                r.grab(name, 400);
                const auto *scheme = r.theme()->scheme();
                expectNear(r.at(8, size.height() / 2), dark ? scheme->surface() : kLightPage, what + " page");
                auto *month = r.find("period_month_price");
                auto *quarter = r.find("period_quarter_price");
                ASSERT_TRUE(month && quarter);
                // The first period is chosen: brand blue; the other is the surface.
                expectNear(r.at(month, {month->width() / 2, 4}), kBrand, what + " chosen period");
                expectNear(r.at(quarter, {quarter->width() / 2, 4}), scheme->surface(), what + " other period");
                EXPECT_DOUBLE_EQ(month->width(), std::clamp((size.width() - 40 - 28) / 3.0, 92.0, 128.0)) << what;
                EXPECT_DOUBLE_EQ(month->height(), 72) << what;
                expectTextsInside(month, month, what);
                auto *pay = r.find("pay_1");
                ASSERT_NE(pay, nullptr);
                expectNear(r.at(pay, {5, pay->height() / 2}), kBrand, what + " pay button");
                const QRectF box = pay->mapRectToScene(QRectF(0, 0, pay->width(), pay->height()));
                EXPECT_LE(box.right(), size.width() - 20 + 0.5) << what;
                // The apply button is off while the code is blank.
                auto *apply = r.find("applyCouponButton");
                ASSERT_NE(apply, nullptr);
                EXPECT_FALSE(apply->isEnabled()) << what;
            }
        }
    }
    quorvel::shop::installShopDeps(std::nullopt);
}

#ifdef QUORVEL_FAKE_PANEL
// The order history over the fake panel's orders, seen from early January 2024 so
// that all three fall in the six-month window: an unpaid one with its two buttons
// (the brand-blue "继续支付" and the outlined "取消订单"), a paid and a cancelled one.
TEST(ShopPixels, OrderHistoryAtBothWidthsLightAndDark)
{
    FakePanelProcess panel;
    ASSERT_TRUE(panel.start());
    panel.setMirror(1, QStringLiteral("%1 | %2").arg(panel.node("a"), panel.node("b")).toUtf8());
    QTemporaryDir dir;
    auto store = quorvel::common::SettingsStore::open(dir.filePath(QStringLiteral("settings.json")));
    ASSERT_TRUE(store);
    quorvel::panel::QuorvelServiceConfig config;
    config.store = &*store;
    config.mirrorUrls = {panel.url(QStringLiteral("/mirror1/ovcache.txt")), panel.url(QStringLiteral("/mirror2/ovcache.txt"))};
    config.listKey = "pelmoraste.net47";
    quorvel::panel::QuorvelAuthService service(config);

    auto fixture = std::make_shared<quorvel::testing::ShopFixture>();
    fixture->service = &service;
    fixture->now = QDateTime(QDate(2024, 1, 10), QTime(12, 0), Qt::UTC);
    quorvel::shop::installShopDeps(fixture->deps(fixture));
    const QSize sizes[] = {{1280, 800}, {400, 800}};
    for (const QSize size : sizes) {
        for (const bool dark : {false, true}) {
            for (const double scale : {0.8, 1.4}) {
                const QString name = QStringLiteral("orders-%1x%2-%3-%4")
                                         .arg(size.width())
                                         .arg(size.height())
                                         .arg(dark ? "dark" : "light")
                                         .arg(scale);
                const std::string what = name.toStdString();
                SCOPED_TRACE(what);
                PixelScene r(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
                ASSERT_TRUE(r.load(QUrl::fromLocalFile(QStringLiteral(QUORVEL_PIXEL_SCENE)),
                                   Look{size.width(), size.height(), dark, scale}, {{"page", "orders"}}));
                QQuickItem *unpaid = nullptr;
                for (int i = 0; i < 100 && !(unpaid = findItem(r.root(), QStringLiteral("orderCard_T1000"))); ++i)
                    r.grab(QString(), 50);
                ASSERT_NE(unpaid, nullptr) << what;
                r.grab(name, 400);
                const auto *scheme = r.theme()->scheme();
                const QColor page = dark ? scheme->surface() : kLightPage;
                // In the list's left margin, the page background; inside a card, its surface.
                expectNear(r.at(8, size.height() / 2), page, what + " page");
                expectNear(r.at(unpaid, {unpaid->width() / 2, 3}), scheme->surface(), what + " card");
                const QRectF box = unpaid->mapRectToScene(QRectF(0, 0, unpaid->width(), unpaid->height()));
                EXPECT_NEAR(box.left(), 16, 0.5) << what;
                EXPECT_NEAR(box.right(), size.width() - 16, 0.5) << what;
                expectTextsInside(unpaid, unpaid, what);
                auto *pay = findItem(unpaid, QStringLiteral("continuePayButton"));
                auto *cancel = findItem(unpaid, QStringLiteral("cancelOrderButton"));
                ASSERT_TRUE(pay && cancel);
                expectNear(r.at(pay, {6, pay->height() / 2}), kBrand, what + " continue button");
                EXPECT_GT(distance(r.at(cancel, {cancel->width() / 2, cancel->height() / 2}), kBrand), 60) << what;
                // Side by side, the same width, inside the card.
                EXPECT_NEAR(pay->width(), cancel->width(), 1) << what;
                EXPECT_NEAR(pay->mapToItem(unpaid, QPointF(0, 0)).y(), cancel->mapToItem(unpaid, QPointF(0, 0)).y(), 0.5) << what;
                // The status pill sits in the secondary container colour.
                auto *pill = findItem(unpaid, QStringLiteral("statusPill"));
                ASSERT_NE(pill, nullptr);
                expectNear(r.at(pill, {pill->width() / 2, 2}), scheme->secondaryContainer(), what + " status pill");
                // A completed order has no buttons.
                if (auto *paid = findItem(r.root(), QStringLiteral("orderCard_T0999"))) {
                    auto *paidPay = findItem(paid, QStringLiteral("continuePayButton"));
                    EXPECT_TRUE(!paidPay || !paidPay->isVisible()) << what;
                    expectTextsInside(paid, paid, what);
                }
            }
        }
    }
    quorvel::shop::installShopDeps(std::nullopt);
}
#endif
