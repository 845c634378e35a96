// The tools screens on a real X server at 1280 and 400 px wide, light and dark, text scale
// 0.8 and 1.4, saved as PNG next to the test. Read at known places: the page background of
// the theme, the brand-blue row icons, every title and subtitle inside its row, and the
// theme screen's previews, whose swatches show the primary colour their seed generates, and
// the palette dialog with its picker focused by keyboard.
#include "l10n/app_localizations.h"
#include "l10n/locale_names.h"
#include "providers/qml/facade.h"
#include "providers/settings_providers.h"
#include "widgets/color_scheme.h"
#include "widgets/theme.h"
#include "qml_plugins.h"

#include "focus_pixels.h"
#include "page_pixels.h"
#include "provider_fakes.h"

#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <vector>
#include <memory>

using namespace quorvel::testing::pixels;
namespace pixels = quorvel::testing::pixels;
namespace pr = quorvel::providers;
namespace st = quorvel::state;
namespace models = quorvel::models;

namespace {

const QColor kBrand(0xFF2F8AF7);

// Items below `item` whose object name ends in `suffix`, in the visual tree.
void named(QQuickItem *item, const QString &suffix, QList<QQuickItem *> &out)
{
    out << visibleNamed(item, [&suffix](const QString &n) { return n.endsWith(suffix); });
}

int countNear(const PixelScene &r, const QQuickItem *item, const QColor &colour, int tolerance)
{
    int found = 0;
    for (int y = 0; y < int(item->height()); ++y) {
        for (int x = 0; x < int(item->width()); ++x) {
            if (distance(r.at(item, QPointF(x, y)), colour) <= tolerance) {
                ++found;
            }
        }
    }
    return found;
}

class ToolsPixels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_container = m_harness.make();
        pr::qml::installContainer(m_container.get());
        m_container->notifier(pr::appSettingProvider)->update([](const models::AppSettingProps &p) {
            models::AppSettingProps next = p;
            next.developerMode = true;
            next.locale = QStringLiteral("zh_CN");
            return next;
        });
        // The stored language is loaded, as the application root does: every message text
        // of the scenes is Chinese, like their fixed texts.
        quorvel::l10n::AppLocalizations::load(quorvel::l10n::localeIdFromName(QStringLiteral("zh_CN")));
    }
    void TearDown() override
    {
        m_scene.reset();
        quorvel::l10n::AppLocalizations::load(quorvel::l10n::localeIdFromName(QStringLiteral("en")));
        pr::qml::resetFacade();
        m_container.reset();
    }

    bool load(const QByteArray &page, const Look &look, const QString &name)
    {
        m_scene = std::make_unique<PixelScene>(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
        return showPage(*m_scene, navigatorPageScene("Quorvel.Views.Tools", page), look, name,
                        [this] { m_harness.turn(); });
    }

    // Rows inside the window, each text inside its row and no wider than its box.
    void expectRowsFit(const QString &suffix, int width, const std::string &what)
    {
        pixels::expectRowsFit(visibleNamed(m_scene->root(), [&suffix](const QString &n) { return n.endsWith(suffix); }),
                              width, 0, what);
    }

    pr::testing::Harness m_harness;
    std::unique_ptr<st::Container> m_container;
    std::unique_ptr<PixelScene> m_scene;
};

struct Screen
{
    const char *type;
    const char *rowSuffix;
};

} // namespace

TEST_F(ToolsPixels, ScreensAtBothWidthsLightAndDark)
{
    const Screen screens[] = {
        {"SettingsHub", "Row"}, {"HotKeyView", "Row"}, {"ThemeView", "Row"},
        {"AboutView", "Row"},   {"DeveloperView", "Row"}, {"ToolsView", "Row"},
    };
    for (const Screen &screen : screens) {
        for (const int width : {1280, 400}) {
            for (const bool dark : {false, true}) {
                for (const double scale : {0.8, 1.4}) {
                    const Look look{width, 900, dark, scale};
                    const QString name = QStringLiteral("%1-%2-%3-%4")
                                             .arg(QString::fromLatin1(screen.type))
                                             .arg(width)
                                             .arg(look.scheme())
                                             .arg(scale);
                    SCOPED_TRACE(name.toStdString());
                    ASSERT_TRUE(load(screen.type, look, name));

                    // The page background of the theme: pale blue when light, the surface when dark.
                    const QColor page = m_scene->theme()->pageBackground();
                    expectNear(m_scene->at(width - 3, 897), page, name.toStdString() + " page");
                    if (!dark) {
                        expectNear(page, QColor(0xFFF6FAFF), name.toStdString() + " light page");
                    }
                    expectRowsFit(QString::fromLatin1(screen.rowSuffix), width, name.toStdString());
                }
            }
        }
    }
}

TEST_F(ToolsPixels, HubIconsAreBrandBlue)
{
    for (const bool dark : {false, true}) {
        const Look look{1280, 900, dark, 1.0};
        ASSERT_TRUE(load("SettingsHub", look, QStringLiteral("hub-icons-%1").arg(look.scheme())));
        QList<QQuickItem *> icons;
        named(m_scene->root(), QStringLiteral("rowIcon"), icons);
        int onScreen = 0;
        for (QQuickItem *icon : icons) {
            // The rows scrolled below the window are not drawn.
            if (icon->mapToScene(QPointF(0, icon->height())).y() > look.height) {
                continue;
            }
            ++onScreen;
            EXPECT_GT(countNear(*m_scene, icon, kBrand, 24), 12) << icon->objectName().toStdString();
        }
        EXPECT_GE(onScreen, 8);
        // The developer row is shown (developer mode is on) above the about row.
        QQuickItem *developer = m_scene->find("developerRow");
        QQuickItem *about = m_scene->find("aboutRow");
        ASSERT_NE(developer, nullptr);
        ASSERT_NE(about, nullptr);
        EXPECT_LT(developer->mapToScene(QPointF()).y(), about->mapToScene(QPointF()).y());
    }
    // The tools page too: its own rows and the account rows slotted between them. (After
    // the hub: nothing on it watches the settings, which then fall back to their defaults.)
    for (const bool dark : {false, true}) {
        const Look look{1280, 900, dark, 1.0};
        ASSERT_TRUE(load("ToolsView", look, QStringLiteral("tools-icons-%1").arg(look.scheme())));
        QList<QQuickItem *> pageIcons;
        named(m_scene->root(), QStringLiteral("rowIcon"), pageIcons);
        EXPECT_GE(pageIcons.size(), 8);
        for (QQuickItem *icon : pageIcons) {
            if (icon->mapToScene(QPointF(0, icon->height())).y() <= look.height) {
                // Thin glyphs (the plus sign) have few pixels of the full colour.
                EXPECT_GE(countNear(*m_scene, icon, kBrand, 24), 3) << "tools page " << icon->objectName().toStdString();
                EXPECT_EQ(countNear(*m_scene, icon, m_scene->theme()->scheme()->onSurfaceVariant(), 12), 0)
                    << "tools page " << icon->objectName().toStdString();
            }
        }
    }
}

TEST_F(ToolsPixels, ThemePreviewsShowTheirSeeds)
{
    const QList<qint64> seeds{0xFF2F8AF7, 0xFFE53935, 0xFF43A047, 0xFF665390, 0xFFFFB300};
    m_container->notifier(pr::themeSettingProvider)->update([&seeds](const models::ThemeProps &p) {
        models::ThemeProps next = p;
        next.primaryColors = seeds;
        next.primaryColor = seeds[1];
        return next;
    });
    for (const bool dark : {false, true}) {
        for (const int width : {1280, 400}) {
            const Look look{width, 900, dark, 1.0};
            const QString name = QStringLiteral("theme-previews-%1-%2").arg(width).arg(look.scheme());
            SCOPED_TRACE(name.toStdString());
            ASSERT_TRUE(load("ThemeView", look, name));
            for (int i = 0; i < seeds.size(); ++i) {
                QQuickItem *cell = m_scene->find(QStringLiteral("colorCell%1").arg(i + 1).toLatin1().constData());
                ASSERT_NE(cell, nullptr);
                QList<QQuickItem *> swatches;
                named(cell, QStringLiteral("swatchPrimary"), swatches);
                ASSERT_EQ(swatches.size(), 1);
                quorvel::widgets::ColorScheme expected;
                expected.setSeed(QColor::fromRgba(QRgb(seeds[i])));
                expected.setDark(dark);
                expected.setVariant(m_scene->theme()->scheme()->variant());
                QQuickItem *swatch = swatches.first();
                // Left of the middle, where the selection mark of the chosen cell does not reach.
                expectNear(m_scene->at(swatch, QPointF(swatch->width() * 0.3, swatch->height() / 2)), expected.primary(),
                           name.toStdString() + " seed " + std::to_string(i), 4);
            }
            // The cells are squares in a grid of at least three columns.
            QQuickItem *first = m_scene->find("colorCell0");
            QQuickItem *second = m_scene->find("colorCell1");
            ASSERT_NE(first, nullptr);
            ASSERT_NE(second, nullptr);
            EXPECT_DOUBLE_EQ(first->width(), first->height());
            EXPECT_NEAR(second->x() - first->x(), first->width() + 16, 0.01);
        }
    }
}

// The hub as laid out: the settings rows in their card (inset 16), "More" with its rows
// straight on the page across the whole width, hairline dividers between those rows only,
// then "Other"; every text in the stored language.
TEST_F(ToolsPixels, HubSectionsAndMoreRows)
{
    for (const bool dark : {false, true}) {
        const Look look{1280, 1400, dark, 1.0};
        const std::string name = "hub-layout-" + look.scheme().toStdString();
        ASSERT_TRUE(load("SettingsHub", look, QString::fromStdString(name)));
        QQuickItem *page = m_scene->find("page");
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->property("title").toString(), QStringLiteral("设置"));

        const char *settingsRows[] = {"localeRow", "themeRow", "hotKeysRow", "networkDiagnosticsRow",
                                      "configRow", "advancedConfigRow", "applicationRow"};
        const char *texts[][2] = {{"语言", nullptr}, {"主题", "设置深色模式，调整色彩"}, {"快捷键管理", nullptr},
                                  {"网络诊断", "检测域名或IP的TCP端口连通性"}, {"基本配置", nullptr},
                                  {"进阶配置", nullptr}, {"应用程序", "修改应用程序相关设置"}};
        double lastY = -1;
        for (std::size_t i = 0; i < std::size(settingsRows); ++i) {
            QQuickItem *row = m_scene->find(settingsRows[i]);
            ASSERT_NE(row, nullptr) << settingsRows[i];
            const QRectF box = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
            EXPECT_NEAR(box.left(), 16, 0.5) << settingsRows[i];
            EXPECT_NEAR(box.width(), 1280 - 32, 0.5) << settingsRows[i];
            EXPECT_GT(box.top(), lastY) << settingsRows[i];
            lastY = box.top();
            EXPECT_EQ(row->property("title").toString(), QString::fromUtf8(texts[i][0])) << settingsRows[i];
            if (texts[i][1]) {
                EXPECT_EQ(row->property("subtitle").toString(), QString::fromUtf8(texts[i][1])) << settingsRows[i];
            }
        }

        QQuickItem *moreHeader = m_scene->find("moreHeader");
        ASSERT_NE(moreHeader, nullptr);
        EXPECT_EQ(moreHeader->property("title").toString(), QStringLiteral("更多"));
        EXPECT_GT(moreHeader->mapToScene(QPointF()).y(), lastY);
        // The logs row is there while the in-app logs are on (the default).
        const bool logs = m_container->read(pr::appSettingProvider).openLogs;
        std::vector<std::array<const char *, 3>> moreRows = {{"more_requestsRow", "请求", "查看最近请求记录"},
                                                             {"more_connectionsRow", "连接", "查看当前连接数据"},
                                                             {"more_resourcesRow", "资源", "外部资源相关信息"}};
        if (logs) {
            moreRows.push_back({"more_logsRow", "日志", "日志捕获记录"});
        }
        EXPECT_EQ(findItem(m_scene->root(), QStringLiteral("more_logsRow")) != nullptr, logs);
        const QColor divider = m_scene->theme()->scheme()->outlineVariant();
        const QColor background = m_scene->theme()->pageBackground();
        lastY = moreHeader->mapToScene(QPointF()).y();
        for (std::size_t i = 0; i < moreRows.size(); ++i) {
            QQuickItem *row = m_scene->find(moreRows[i][0]);
            ASSERT_NE(row, nullptr) << moreRows[i][0];
            const QRectF box = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
            // Outside any card: the whole width, on the page itself.
            EXPECT_NEAR(box.left(), 0, 0.5) << moreRows[i][0];
            EXPECT_NEAR(box.width(), 1280, 0.5) << moreRows[i][0];
            EXPECT_GT(box.top(), lastY) << moreRows[i][0];
            lastY = box.top();
            EXPECT_EQ(row->property("title").toString(), QString::fromUtf8(moreRows[i][1]));
            EXPECT_EQ(row->property("subtitle").toString(), QString::fromUtf8(moreRows[i][2]));
            expectNear(m_scene->at(4, int(box.top() + box.height() / 2)), background, name + " beside " + moreRows[i][0]);
            // A hairline along the bottom between neighbours, nothing after the last.
            const QColor bottom = m_scene->at(640, int(box.bottom()) - 1);
            if (i + 1 < moreRows.size()) {
                expectNear(bottom, divider, name + " divider under " + moreRows[i][0], 6);
                if (QQuickItem *next = m_scene->find(moreRows[i + 1][0])) {
                    EXPECT_NEAR(next->mapToScene(QPointF()).y(), box.bottom(), 0.5) << "a divider takes no room";
                }
            } else {
                expectNear(bottom, background, name + " under the last more row");
            }
        }

        QQuickItem *developer = m_scene->find("developerRow");
        QQuickItem *about = m_scene->find("aboutRow");
        ASSERT_NE(developer, nullptr);
        ASSERT_NE(about, nullptr);
        EXPECT_GT(developer->mapToScene(QPointF()).y(), lastY);
        EXPECT_LT(developer->mapToScene(QPointF()).y(), about->mapToScene(QPointF()).y());
        EXPECT_NEAR(about->mapToScene(QPointF()).x(), 16, 0.5);
        EXPECT_EQ(developer->property("title").toString(), QStringLiteral("开发者模式"));
        EXPECT_EQ(about->property("title").toString(), QStringLiteral("关于"));
    }
}

// The palette dialog over the theme screen, its picker focused as Tab does it: the ring in
// the ring's colour around the picker's box, the picker, its preview and both buttons inside
// the dialog, and the dialog inside the window.
TEST_F(ToolsPixels, PaletteDialogWithThePickerFocused)
{
    struct DialogLook {
        int width;
        bool dark;
        double scale;
    };
    for (const DialogLook c : {DialogLook{1280, false, 0.8}, DialogLook{400, true, 1.4}}) {
        const Look look{c.width, 900, c.dark, c.scale};
        const QString name = QStringLiteral("palette-dialog-focus-%1-%2-%3").arg(c.width).arg(look.scheme()).arg(c.scale);
        const std::string what = name.toStdString();
        SCOPED_TRACE(what);
        ASSERT_TRUE(load("ThemeView", look, QString()));
        // Every cell holds a hidden add button; the add cell's is the shown one.
        QQuickItem *addButton = nullptr;
        for (QQuickItem *button : visibleNamed(m_scene->root(), [](const QString &n) { return n == QLatin1String("addButton"); })) {
            addButton = button;
        }
        ASSERT_NE(addButton, nullptr);
        QMetaObject::invokeMethod(addButton, "clicked");
        m_harness.turn();
        m_scene->grab(QString(), 600);
        QQuickItem *dialog = findItem(m_scene->window()->contentItem(), QStringLiteral("paletteDialog"));
        ASSERT_NE(dialog, nullptr);
        QQuickItem *picker = findItem(dialog, QStringLiteral("palettePicker"));
        ASSERT_NE(picker, nullptr);
        // Open, the dialog holds the focus itself; the first Tab goes on to the picker.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_scene->window()->activeFocusItem() == dialog; }, 5000));
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(m_scene->window(), &tab);
        ASSERT_EQ(m_scene->window()->activeFocusItem(), picker);
        m_scene->grab(name, 400);

        QQuickItem *ring = quorvel::testing::findFocusRing(picker);
        ASSERT_NE(ring, nullptr);
        ASSERT_TRUE(ring->isVisible());
        const QColor ringColour = m_scene->theme()->scheme()->secondary();
        // The ring is a circle around the round picker: its left, right, top and bottom.
        const qreal w = ring->width();
        const qreal h = ring->height();
        for (const QPointF side : {QPointF(1.5, h / 2), QPointF(w - 1.5, h / 2), QPointF(w / 2, 1.5), QPointF(w / 2, h - 1.5)}) {
            expectNear(m_scene->at(ring, side), ringColour, what + " ring", 8);
        }
        EXPECT_GE(contrastRatio(m_scene->at(ring, QPointF(1.5, h / 2)), m_scene->at(ring, QPointF(-3, h / 2))), 3.0)
            << "the ring stands out from the dialog";
        const QRectF ringBox = ring->mapRectToScene(QRectF(0, 0, w, h));
        const QRectF pickerBox = picker->mapRectToScene(QRectF(0, 0, picker->width(), picker->height()));
        const QRectF dialogBox = dialog->mapRectToScene(QRectF(0, 0, dialog->width(), dialog->height()));
        EXPECT_EQ(pickerBox.size(), QSizeF(250, 250));
        EXPECT_NEAR(ringBox.left(), pickerBox.left() - 5, 0.5);
        EXPECT_NEAR(ringBox.top(), pickerBox.top() - 5, 0.5);
        EXPECT_NEAR(ringBox.width(), 260, 0.5);
        EXPECT_NEAR(ringBox.center().x(), dialogBox.center().x(), 1.0) << "centred in the dialog";
        EXPECT_TRUE(dialogBox.contains(ringBox)) << "the ring inside the dialog";
        EXPECT_GE(dialogBox.left(), 0);
        EXPECT_LE(dialogBox.right(), c.width);
        EXPECT_LE(dialogBox.bottom(), look.height);
        for (const char *part : {"pickedColor", "cancelButton", "confirmButton"}) {
            QQuickItem *item = findItem(dialog, QString::fromLatin1(part));
            ASSERT_NE(item, nullptr) << part;
            EXPECT_TRUE(dialogBox.contains(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())))) << part;
        }
        m_scene.reset();
    }
}
