// The account rows on a real X server at 1280 and 400 px wide, light and dark,
// text scale 0.8 and 1.4, saved as PNG next to the test: the page background of
// the theme, the check-in row's green done mark, rows stacked inside the window
// without overlapping, and every title and subtitle inside its row; the drawn row
// icons (check-in badge or gift card, invite, online support) in the rows' icon colour.
#include "qml_plugins.h"
#include "pixel_scene.h"

#include "views/account/account_rows.h"

#include "widgets/theme.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

using namespace quorvel::testing::pixels;

namespace {

const QColor kDoneGreen(0xFF17BF8F);

/// Pixels of `colour` (within the tolerance) inside the item.
int countNear(const PixelScene &r, const QQuickItem *item, const QColor &colour)
{
    int found = 0;
    for (int y = 0; y < int(item->height()); ++y) {
        for (int x = 0; x < int(item->width()); ++x) {
            if (distance(r.at(item, QPointF(x, y)), colour) <= 24)
                ++found;
        }
    }
    return found;
}

/// Every text item below `item` whose text is not empty.
void textsOf(QQuickItem *item, QList<QQuickItem *> &out)
{
    for (QQuickItem *child : item->childItems()) {
        if (child->isVisible() && child->property("text").isValid() && !child->property("text").toString().isEmpty()
            && child->inherits("QQuickText"))
            out << child;
        textsOf(child, out);
    }
}

class AccountPixels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        store = quorvel::common::SettingsStore::open(dir.filePath(QStringLiteral("settings.json")));
        ASSERT_TRUE(store);
        store->set("quorvel_daily_checkin_last_date_demo@example.com", "2026-03-05");
        quorvel::panel::QuorvelServiceConfig config;
        config.store = &*store;
        service = std::make_unique<quorvel::panel::QuorvelAuthService>(config);
        service->sessionNotifier.setValue(
            quorvel::panel::QuorvelSession{QStringLiteral("demo@example.com"), QStringLiteral("Bearer t")});
        quorvel::panel::QuorvelSubscription sub;
        sub.planName = QStringLiteral("高级套餐（季付，含多设备与专线节点）");
        sub.uploadBytes = 1536LL * 1024 * 1024;
        sub.downloadBytes = 3LL * 1024 * 1024 * 1024;
        sub.totalBytes = 200LL * 1024 * 1024 * 1024;
        sub.expiresAt = QDateTime(QDate(2026, 12, 31), QTime(12, 0));
        service->subscriptionNotifier.setValue(sub);
        quorvel::account::AccountDeps deps;
        deps.service = service.get();
        deps.settings = &*store;
        deps.today = [] { return QDate(2026, 3, 5); };
        quorvel::account::installAccountDeps(deps);
    }
    void TearDown() override { quorvel::account::installAccountDeps(std::nullopt); }

    QTemporaryDir dir;
    std::optional<quorvel::common::SettingsStore> store;
    std::unique_ptr<quorvel::panel::QuorvelAuthService> service;
};

} // namespace

TEST_F(AccountPixels, RowsAtBothWidthsLightAndDark)
{
    const char *rowNames[] = {"accountRow", "checkinRow", "inviteRow", "ticketsRow", "supportRow", "logoutRow"};
    for (const int width : {1280, 400}) {
        for (const bool dark : {false, true}) {
            for (const double scale : {0.8, 1.4}) {
                const Look look{width, 800, dark, scale};
                const QString name = QStringLiteral("rows-%1-%2-%3").arg(width).arg(look.scheme()).arg(scale);
                SCOPED_TRACE(name.toStdString());
                PixelScene r(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
                ASSERT_TRUE(r.load(QUrl::fromLocalFile(QStringLiteral(QUORVEL_PIXEL_SCENE)), look));
                r.grab(name);
                ASSERT_FALSE(r.image().isNull());

                // Below the rows: the theme's page background, pale when light and dark when dark.
                const QColor page = r.theme()->pageBackground();
                expectNear(r.at(width - 2, 798), page, name.toStdString() + " page");
                EXPECT_EQ(page.lightness() > 128, !dark);

                qreal bottom = 0;
                for (const char *rowName : rowNames) {
                    QQuickItem *row = r.find(rowName);
                    ASSERT_NE(row, nullptr) << rowName;
                    const QRectF box = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
                    EXPECT_GE(box.top(), bottom - 0.5) << rowName << " overlaps the row above";
                    EXPECT_GE(box.left(), 0) << rowName;
                    EXPECT_LE(box.right(), width + 0.5) << rowName;
                    bottom = box.bottom();
                    QList<QQuickItem *> texts;
                    textsOf(row, texts);
                    EXPECT_FALSE(texts.isEmpty()) << rowName;
                    for (QQuickItem *text : texts) {
                        const QRectF t = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
                        EXPECT_GE(t.left(), box.left() - 0.5) << rowName;
                        EXPECT_LE(t.right(), box.right() + 0.5) << rowName;
                        EXPECT_GE(t.top(), box.top() - 0.5) << rowName;
                        EXPECT_LE(t.bottom(), box.bottom() + 0.5) << rowName;
                        EXPECT_FALSE(text->property("truncated").toBool())
                            << rowName << ": " << text->property("text").toString().toStdString();
                    }
                }
                EXPECT_LE(bottom, 800);
                // Today is checked in: the done mark in the provider's green.
                EXPECT_GT(countNear(r, r.find("checkinRow"), kDoneGreen), 20);
                EXPECT_EQ(countNear(r, r.find("supportRow"), kDoneGreen), 0);
            }
        }
    }
}


// The check-in row leads with a verified badge once today is claimed and a gift card
// before; the invite row with a group-add sign and the online-support row with a headset.
// Each is drawn from its path in the rows' icon colour: ink where the outline is, the
// row's background in its hole.
TEST_F(AccountPixels, RowIconsInTheIconColour)
{
    struct IconCase {
        const char *row;
        bool checkedToday;
        QPointF ink;
        QPointF hole;
    };
    const IconCase cases[] = {
        {"checkinRow", true, {12, 4.5}, {10.5, 14.5}},  // verified badge, hole in its check
        {"checkinRow", false, {12, 15.5}, {7.5, 15.5}}, // gift card, its ribbon and a panel
        {"inviteRow", false, {6, 11}, {15, 8}},         // the plus, the ring of the head
        {"supportRow", false, {5.5, 17}, {12, 10}},     // an ear cup, below the band
    };
    const Look looks[] = {{1280, 800, false, 1.0}, {400, 800, true, 1.0}};
    for (const Look &look : looks) {
        for (const IconCase &c : cases) {
            const QString name = QStringLiteral("row-icon-%1-%2-%3-%4")
                                     .arg(look.width)
                                     .arg(look.scheme(), QString::fromLatin1(c.row))
                                     .arg(c.checkedToday ? QStringLiteral("checked") : QStringLiteral("open"));
            SCOPED_TRACE(name.toStdString());
            store->set("quorvel_daily_checkin_last_date_demo@example.com",
                       c.checkedToday ? "2026-03-05" : "2026-03-04");
            PixelScene r(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
            ASSERT_TRUE(r.load(QUrl::fromLocalFile(QStringLiteral(QUORVEL_PIXEL_SCENE)), look));
            r.grab(name);
            ASSERT_FALSE(r.image().isNull());
            const QColor ink = r.find("accountRows")->property("iconColor").value<QColor>();
            QQuickItem *icon = findItem(r.find(c.row), QStringLiteral("rowIcon"));
            ASSERT_NE(icon, nullptr);
            EXPECT_TRUE(icon->property("drawn").toBool());
            EXPECT_TRUE(near(r.at(icon, c.ink), ink, 24)) << "ink";
            const QColor hole = r.at(icon, c.hole);
            EXPECT_GT(distance(hole, ink), 60) << "the hole is filled";
            EXPECT_TRUE(near(hole, r.at(icon, QPointF(-4, 12)), 12)) << "the hole shows the row behind";
        }
    }
}
