// The profiles page, its add sheet and its edit view on a real X server, at
// 1280 x 800, 840 x 800 and 400 x 800, light and dark, text scale 0.8 and 1.4.
// Screenshots go next to the test binary (profiles_<part>_<width>_<light|dark>_<scale>.png).
#include "actions/app_services.h"
#include "actions/profiles_action.h"
#include "providers/database_lists.h"
#include "providers/qml/facade.h"
#include "providers/settings_providers.h"
#include "providers/view_providers.h"
#include "qml_plugins.h"

#include "fake_ui_services.h"
#include "provider_fakes.h"
#include "widgets/color_scheme.h"
#include "widgets/theme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "pixel_scene.h"

namespace st = quorvel::state;
namespace pr = quorvel::providers;
namespace ac = quorvel::actions;
namespace models = quorvel::models;

using namespace quorvel::testing::pixels;

namespace {

struct ProfilesLook {
    int width;
    bool dark;
    double scale;
};

/// Only the profile paths matter here: the edit view reads the file's size.
class PathOnlySources final : public ac::ProfileSources
{
public:
    explicit PathOnlySources(QString root) : m_root(std::move(root)) {}
    QCoro::Task<quorvel::panel::QuorvelDownloadedProfile> downloadProfile(QString) override
    {
        throw std::runtime_error("offline");
    }
    [[nodiscard]] bool hasSession() const override { return false; }
    QCoro::Task<bool> restoreSession() override { co_return false; }
    QCoro::Task<> ensureApiConfig() override { co_return; }
    QCoro::Task<models::Profile> saveFile(models::Profile profile, QByteArray) override { co_return profile; }
    QCoro::Task<models::Profile> update(models::Profile profile) override { co_return profile; }
    [[nodiscard]] QString profilePath(qint64 id) const override
    {
        return m_root + QStringLiteral("/profiles/%1.yaml").arg(id);
    }
    [[nodiscard]] QString providersDirPath(qint64 id) const override
    {
        return m_root + QStringLiteral("/providers/%1").arg(id);
    }

private:
    QString m_root;
};

models::Profile profile(qint64 id, const QString &label, const QString &url)
{
    models::Profile p;
    p.id = id;
    p.label = label;
    p.url = url;
    p.order = id;
    p.lastUpdateDate = QDateTime::currentDateTime().addSecs(-3 * 3600);
    return p;
}

class ProfilesPixels : public ::testing::TestWithParam<ProfilesLook>
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "pixel checks need a real X server";
        m_container = m_harness.make({
            ac::uiServicesProvider.overrideWithValue(std::shared_ptr<ac::UiServices>(m_ui)),
            ac::profileSourcesProvider.overrideWithValue(
                std::shared_ptr<ac::ProfileSources>(std::make_shared<PathOnlySources>(m_home.path()))),
        });
        auto sub = profile(1, QStringLiteral("Office subscription"), QStringLiteral("https://127.0.0.1/sub"));
        sub.subscriptionInfo = models::SubscriptionInfo{};
        sub.subscriptionInfo->upload = 1LL << 30;
        sub.subscriptionInfo->download = 1LL << 30;
        sub.subscriptionInfo->total = 10LL << 30;
        sub.subscriptionInfo->expire = 0;
        auto local = profile(2, QStringLiteral("Local file"), QString());
        auto longName = profile(3, QStringLiteral("A profile with a rather long name that must be cut at the end"),
                                QStringLiteral("https://127.0.0.1/long"));
        auto spare = profile(4, QStringLiteral("Spare"), QString());
        auto travel = profile(5, QStringLiteral("Travel"), QString());
        for (const auto &p : {sub, local, longName, spare, travel})
            m_container->notifier(pr::profilesProvider)->put(p);
        m_container->notifier(pr::currentProfileIdProvider)->setState(1);
        QDir().mkpath(m_home.path() + QStringLiteral("/profiles"));
        QFile file(m_home.path() + QStringLiteral("/profiles/1.yaml"));
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(1536, 'x'));
        pr::qml::installContainer(m_container.get());
    }
    void TearDown() override
    {
        m_scene.reset();
        pr::qml::resetFacade();
        m_container.reset();
    }

    bool load(const ProfilesLook &c)
    {
        m_container->notifier(pr::viewSizeProvider)->setState(models::ViewSize{double(c.width), 800});
        m_scene = std::make_unique<PixelScene>(QCoreApplication::applicationDirPath());
        return m_scene->loadQml(R"(
import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Profiles
Rectangle {
    property bool dark: false
    property real textScale: 1
    color: Theme.scheme.surface
    Component.onCompleted: {
        Theme.scheme.dark = dark
        Theme.textScale = textScale
        BaseNavigator.mobileView = width <= 600
    }
    CommonNavigator {
        anchors.fill: parent
        initialItem: ProfilesView { objectName: "profiles"; pageLabel: 3 }
    }
}
)",
                                Look{c.width, 800, c.dark, c.scale},
                                {{QStringLiteral("width"), c.width}, {QStringLiteral("height"), 800}});
    }
    [[nodiscard]] QString name(const char *part) const
    {
        const ProfilesLook c = GetParam();
        return QStringLiteral("profiles_%1_%2_%3_%4")
            .arg(QString::fromLatin1(part))
            .arg(c.width)
            .arg(c.dark ? QStringLiteral("dark") : QStringLiteral("light"))
            .arg(c.scale);
    }
    [[nodiscard]] QColor schemeColor(const char *role) const
    {
        return m_scene->theme()->scheme()->property(role).value<QColor>();
    }
    [[nodiscard]] QQuickItem *item(const QString &name) const
    {
        return findItem(m_scene->window()->contentItem(), name);
    }
    /// The first visible item called `name` (a frame keeps invisible twins of its buttons).
    static QQuickItem *visibleItem(QQuickItem *item, const QString &name)
    {
        if (!item || !item->isVisible())
            return nullptr;
        if (item->objectName() == name)
            return item;
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = visibleItem(child, name))
                return found;
        }
        return nullptr;
    }
    static QRectF box(const QQuickItem *item)
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }
    /// Every visible text below `item` lies inside `frame` (wrapped or cut, never spilling).
    static void expectTextsInside(QQuickItem *item, const QRectF &frame, const std::string &what)
    {
        for (QQuickItem *child : item->childItems()) {
            if (!child->isVisible() || child->opacity() == 0)
                continue;
            if (child->inherits("QQuickText") && !child->property("text").toString().isEmpty()) {
                const QRectF b = box(child);
                const double painted = child->property("paintedWidth").toDouble();
                EXPECT_LE(std::min(painted, child->width()), b.width() + 0.5) << what;
                EXPECT_TRUE(frame.adjusted(-1, -1, 1, 1).contains(b))
                    << what << ": " << child->property("text").toString().toStdString();
            }
            expectTextsInside(child, frame, what);
        }
    }

    QTemporaryDir m_home;
    std::shared_ptr<ac::testing::FakeUiServices> m_ui = std::make_shared<ac::testing::FakeUiServices>();
    pr::testing::Harness m_harness;
    std::unique_ptr<st::Container> m_container;
    std::unique_ptr<PixelScene> m_scene;
};

TEST_P(ProfilesPixels, PageSheetAndEditView)
{
    const ProfilesLook c = GetParam();
    ASSERT_TRUE(load(c));
    m_scene->grab(name("page"), 400);

    auto *current = item(QStringLiteral("profileCard_1"));
    auto *local = item(QStringLiteral("profileCard_2"));
    auto *longName = item(QStringLiteral("profileCard_3"));
    ASSERT_TRUE(current && local && longName);

    // Columns: floor(content width / 280), 14 apart, 16 from the left and top edges;
    // the cards fill the rows in list order and a row is as tall as its tallest card.
    const int columns = std::max(1, c.width / 280);
    const double cell = (c.width - 32 - (columns - 1) * 14.0) / columns;
    const QRectF grid = box(item(QStringLiteral("profilesScroller")));
    double rowTop = grid.top() + 16;
    double rowHeight = 0;
    for (int i = 0; i < 5; ++i) {
        auto *card = item(QStringLiteral("profileCard_%1").arg(i + 1));
        ASSERT_TRUE(card) << i;
        if (i > 0 && i % columns == 0) {
            rowTop += rowHeight + 14;
            rowHeight = 0;
        }
        rowHeight = std::max(rowHeight, card->height());
        EXPECT_NEAR(card->width(), cell, 0.5) << i;
        EXPECT_NEAR(box(card).left(), 16 + (i % columns) * (cell + 14), 0.5) << i;
        EXPECT_NEAR(box(card).top(), rowTop, 0.5) << i;
    }
    EXPECT_EQ(columns, c.width == 840 ? 3 : c.width == 400 ? 1 : 4);

    // The current card in the secondary container; the others are not.
    expectNear(m_scene->at(current, QPointF(6, current->height() / 2)), schemeColor("secondaryContainer"),
               "current card", 6);
    EXPECT_FALSE(near(m_scene->at(local, QPointF(6, local->height() / 2)), schemeColor("secondaryContainer"), 6))
        << "other card";

    // The usage bar: a fifth in the primary colour, the rest primary at 15 % over the card.
    auto *bar = findItem(current, QStringLiteral("usageBar"));
    ASSERT_TRUE(bar);
    EXPECT_NEAR(bar->height(), 6, 0.01);
    expectNear(m_scene->at(bar, QPointF(bar->width() * 0.1, 3)), schemeColor("primary"), "used part", 8);
    expectNear(m_scene->at(bar, QPointF(bar->width() * 0.6, 3)),
               over(schemeColor("primary"), 0.15, schemeColor("secondaryContainer")), "rest of the bar", 8);
    auto *usage = findItem(current, QStringLiteral("usageText"));
    ASSERT_TRUE(usage);
    EXPECT_EQ(usage->property("text").toString(), QStringLiteral("2GB / 10GB · Long term effective"));
    EXPECT_FALSE(findItem(local, QStringLiteral("usageBar"))->isVisible()) << "a file profile shows no usage";

    // Every text stays in its card; the long label is cut to one line.
    for (auto *card : {current, local, longName})
        expectTextsInside(card, box(card), card->objectName().toStdString());
    auto *longLabel = findItem(longName, QStringLiteral("cardLabel"));
    EXPECT_EQ(longLabel->property("lineCount").toInt(), 1);
    EXPECT_TRUE(longLabel->property("truncated").toBool() || longLabel->property("paintedWidth").toDouble() <=
                                                                  longLabel->width());

    // The sort action's glyph is 26 px in the usual 40-px button; sync keeps 24.
    auto *sort = item(QStringLiteral("sortButton"));
    auto *syncAll = item(QStringLiteral("syncAllButton"));
    ASSERT_TRUE(sort && syncAll);
    EXPECT_NEAR(sort->property("iconSize").toDouble(), 26, 0.01);
    EXPECT_NEAR(sort->width(), 40, 0.01);
    EXPECT_NEAR(syncAll->property("iconSize").toDouble(), 24, 0.01);

    // The card menu's More entry shows its drawn star in the entry's colour.
    QMetaObject::invokeMethod(current, "openMenu");
    ASSERT_TRUE(QTest::qWaitFor([&] { return visibleItem(m_scene->window()->contentItem(), QStringLiteral("popupEntry_More")); }, 5000));
    m_scene->grab(name("menu"), 400);
    auto *more = visibleItem(m_scene->window()->contentItem(), QStringLiteral("popupEntry_More"));
    ASSERT_TRUE(more);
    auto *star = visibleItem(more, QStringLiteral("drawnIcon"));
    ASSERT_TRUE(star) << "the More entry's icon is drawn";
    const QColor ink = more->property("foreground").value<QColor>();
    int inked = 0;
    int blank = 0;
    for (int y = 0; y < int(star->height()); ++y) {
        for (int x = 0; x < int(star->width()); ++x) {
            const QColor c = m_scene->at(star, QPointF(x + 0.5, y + 0.5));
            inked += near(c, ink, 24) ? 1 : 0;
            blank += near(c, schemeColor("surfaceContainer"), 6) ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 10) << "the outline in the entry's colour";
    EXPECT_GT(blank, 60) << "the star's hole and surroundings are not filled";
    QTest::keyClick(m_scene->window(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !visibleItem(m_scene->window()->contentItem(), QStringLiteral("popupEntry_More")); }, 5000));

    // The add sheet.
    auto *page = item(QStringLiteral("profiles"));
    ASSERT_TRUE(page);
    QMetaObject::invokeMethod(page, "openAddProfile");
    ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("addFromUrl")) != nullptr; }, 5000));
    m_scene->grab(name("add"), 500);
    auto *urlRow = item(QStringLiteral("addFromUrl"));
    auto *qrRow = item(QStringLiteral("addFromQrCode"));
    ASSERT_TRUE(urlRow && qrRow);
    EXPECT_LT(box(qrRow).top(), box(urlRow).top());
    if (c.width > 600) {
        EXPECT_NEAR(box(urlRow).right(), c.width, 1.0) << "side sheet flush right";
        EXPECT_LE(box(urlRow).width(), 360.5);
    } else {
        EXPECT_NEAR(box(urlRow).left(), 0, 1.0) << "bottom sheet across the width";
        // Pushed as a page, it leads with a back button in the header's colours.
        QQuickItem *back = visibleItem(m_scene->window()->contentItem(), QStringLiteral("sheetBack"));
        ASSERT_TRUE(back) << "a back button";
        EXPECT_NEAR(box(back).left(), 4, 1.0);
        EXPECT_LT(box(back).bottom(), box(qrRow).top() + 0.5);
        // The arrow's shaft crosses the button's middle in the icon colour (on some row
        // of the few around the centre line; the 2-px stroke falls between pixel rows).
        int shaft = 255;
        for (int dy = -3; dy <= 3; ++dy) {
            shaft = std::min(shaft, distance(m_scene->at(back, QPointF(back->width() / 2 - 1, back->height() / 2 + dy)),
                                             schemeColor("onSurfaceVariant")));
        }
        EXPECT_LE(shaft, 30) << "the arrow's shaft";
        EXPECT_TRUE(near(m_scene->at(back, QPointF(3, 3)), m_scene->at(back, QPointF(back->width() + 2, 3)), 3))
            << "at rest the button's corner shows the header";
    }
    for (auto *row : {qrRow, urlRow}) {
        expectTextsInside(row, box(row), row->objectName().toStdString());
        // The leading icon keeps its 24 px whatever the text scale.
        auto *icon = findItem(row, QStringLiteral("rowIcon"));
        ASSERT_TRUE(icon) << row->objectName().toStdString();
        EXPECT_NEAR(icon->width(), 24, 0.5) << row->objectName().toStdString();
        EXPECT_NEAR(icon->property("font").value<QFont>().pixelSize(), 24, 0.5) << row->objectName().toStdString();
    }
    const QRectF urlBox = box(urlRow);
    EXPECT_TRUE(near(m_scene->at(int(urlBox.left() + 4), int(urlBox.center().y())), schemeColor("surface"), 6) ||
                near(m_scene->at(int(urlBox.left() + 4), int(urlBox.center().y())),
                     schemeColor("surfaceContainerLow"), 6))
        << "sheet background";

    // Escape closes the sheet; then the edit view of the current profile.
    QTest::keyClick(m_scene->window(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("addFromUrl")) == nullptr; }, 5000));
    QMetaObject::invokeMethod(page, "openEdit", Q_ARG(QVariant, QVariant(QStringLiteral("1"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("saveProfileButton")) != nullptr; }, 5000));
    m_scene->grab(name("edit"), 600);
    auto *view = item(QStringLiteral("editProfileView"));
    auto *fileDesc = item(QStringLiteral("fileDesc"));
    ASSERT_TRUE(view && fileDesc);
    EXPECT_TRUE(fileDesc->property("text").toString().startsWith(QStringLiteral("1.5KB  \u00b7  ")));
    // Each field's text area is as tall as its text, which is drawn only inside it.
    for (const char *field : {"nameField", "urlField", "intervalField"}) {
        auto *input = findItem(item(QString::fromLatin1(field)), QStringLiteral("fieldInput"));
        ASSERT_TRUE(input) << field;
        EXPECT_GE(input->height() + 0.5, input->property("contentHeight").toDouble()) << field;
        EXPECT_GT(input->property("contentHeight").toDouble(), 0) << field;
    }
    for (const char *field : {"nameField", "urlField", "autoUpdateRow", "intervalField", "fileRow"}) {
        auto *f = item(QString::fromLatin1(field));
        ASSERT_TRUE(f) << field;
        EXPECT_TRUE(f->isVisible()) << field;
        EXPECT_TRUE(box(view).adjusted(-1, -1, 1, 1).contains(QRectF(box(f).left(), box(f).top(), box(f).width(), 1)))
            << field;
    }
    expectTextsInside(item(QStringLiteral("fileRow")), box(view), "file row");
    auto *save = item(QStringLiteral("saveProfileButton"));
    EXPECT_NEAR(box(save).right(), box(view).right() - 16, 1.0);
    expectNear(m_scene->at(save, QPointF(save->width() / 2, 3)), schemeColor("primaryContainer"), "save button", 10);
}

INSTANTIATE_TEST_SUITE_P(Looks, ProfilesPixels,
                         ::testing::Values(ProfilesLook{1280, false, 0.8}, ProfilesLook{1280, true, 1.4},
                                           ProfilesLook{840, false, 1.4}, ProfilesLook{400, false, 1.4},
                                           ProfilesLook{400, true, 1.4}, ProfilesLook{400, true, 0.8}));

} // namespace
