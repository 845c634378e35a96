// The settings screens on a real X server at 1280 and 400 px wide, light and dark, text
// scale 0.8 and 1.4, saved as PNG next to the test. Read at known places: the page's own
// background, every row's texts inside the row and no wider than their boxes, the
// switches' track in the scheme's primary colour where they are on, and the port dialog's
// digits whole inside their field.
#include "providers/qml/facade.h"
#include "widgets/color_scheme.h"
#include "widgets/theme.h"
#include "qml_plugins.h"

#include "page_pixels.h"
#include "provider_fakes.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace quorvel::testing::pixels;
namespace pixels = quorvel::testing::pixels;
namespace pr = quorvel::providers;
namespace st = quorvel::state;

namespace {

class SettingsPixels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_container = m_harness.make();
        pr::qml::installContainer(m_container.get());
    }
    void TearDown() override
    {
        m_scene.reset();
        pr::qml::resetFacade();
        m_container.reset();
    }

    bool load(const QByteArray &page, const Look &look, const QString &name)
    {
        m_scene = std::make_unique<PixelScene>(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
        return showPage(*m_scene, navigatorPageScene("Quorvel.Views.Settings", page), look, name,
                        [this] { m_harness.turn(); });
    }

    // The rows named `names` inside the window; each text inside its row and no wider than its box.
    void expectRowsFit(const QStringList &names, int width, int height, const std::string &what)
    {
        pixels::expectRowsFit(visibleNamed(m_scene->root(), [&names](const QString &n) { return names.contains(n); }),
                              width, height, what);
    }

    pr::testing::Harness m_harness;
    std::unique_ptr<st::Container> m_container;
    std::unique_ptr<PixelScene> m_scene;
};

struct SettingsScreen
{
    const char *type;
    QStringList rows;
};

} // namespace

TEST_F(SettingsPixels, ScreensAtBothWidthsLightAndDark)
{
    const QStringList appRows{"minimizeOnExit", "autoLaunch", "silentLaunch", "autoRun", "isAnimateToPage",
                              "openLogs", "closeConnections", "onlyStatisticsProxy", "autoCheckUpdate", "resetAppItem"};
    const SettingsScreen screens[] = {
        {"ConfigView", {"logLevel", "keepAliveInterval", "testUrl", "portItem", "hosts", "ipv6", "allowLan"}},
        {"ApplicationSettingView", appRows},
        {"ResourcesView", {"geo_geoip", "geo_geosite", "geo_mmdb", "geo_asn"}},
        {"AdvancedConfigView", {"networkRow", "dnsRow", "addedRulesRow", "scriptsRow"}},
        {"DnsView", {"overrideDns", "dns.enable", "dns.listen", "dns.useHosts", "dns.enhancedMode", "dns.fakeIpRange"}},
    };
    for (const SettingsScreen &screen : screens) {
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
                    // Below the last row: the scaffold's own colour, which follows the scheme.
                    QQuickItem *page = m_scene->find("page");
                    ASSERT_NE(page, nullptr);
                    expectRowsFit(screen.rows, width, look.height, name.toStdString());
                    const QColor background = m_scene->at(width - 3, 897);
                    if (dark) {
                        EXPECT_LT(background.lightness(), 60) << name.toStdString();
                    } else {
                        EXPECT_GT(background.lightness(), 200) << name.toStdString();
                    }
                }
            }
        }
    }
}

TEST_F(SettingsPixels, OnSwitchesShowThePrimaryTrack)
{
    for (const bool dark : {false, true}) {
        const Look look{1280, 900, dark, 1.0};
        const QString name = QStringLiteral("application-switches-%1").arg(look.scheme());
        ASSERT_TRUE(load("ApplicationSettingView", look, name));
        const QColor primary = m_scene->theme()->scheme()->primary();
        // minimizeOnExit is on by default, autoLaunch off.
        QQuickItem *on = m_scene->find("minimizeOnExit");
        QQuickItem *off = m_scene->find("autoLaunch");
        ASSERT_NE(on, nullptr);
        ASSERT_NE(off, nullptr);
        int onPrimary = 0;
        int offPrimary = 0;
        for (int x = int(on->width()) - 70; x < int(on->width()) - 8; ++x) {
            const qreal y = on->height() / 2;
            onPrimary += distance(m_scene->at(on, QPointF(x, y)), primary) <= 24 ? 1 : 0;
            offPrimary += distance(m_scene->at(off, QPointF(x, off->height() / 2)), primary) <= 24 ? 1 : 0;
        }
        EXPECT_GT(onPrimary, 10) << name.toStdString();
        EXPECT_EQ(offPrimary, 0) << name.toStdString();
    }
}

TEST_F(SettingsPixels, PortDialogDigitsAreWhole)
{
    for (const int width : {1280, 400}) {
        for (const double scale : {0.8, 1.4}) {
            const Look look{width, 900, false, scale};
            const QString name = QStringLiteral("port-dialog-%1-%2").arg(width).arg(scale);
            SCOPED_TRACE(name.toStdString());
            ASSERT_TRUE(load("ConfigView", look, QString()));
            QQuickItem *row = m_scene->find("portItem");
            ASSERT_NE(row, nullptr);
            QMetaObject::invokeMethod(row, "tapped");
            m_harness.turn();
            m_scene->grab(QString(), 600);
            // Dialogs sit in the window's overlay, beside the scene's root.
            QQuickItem *dialog = findItem(m_scene->window()->contentItem(), QStringLiteral("portDialog"));
            ASSERT_NE(dialog, nullptr);
            dialog->setProperty("showMore", true);
            m_scene->grab(name, 600);
            for (const char *fieldName : {"mixedPortField", "portField", "socksPortField", "redirPortField", "tproxyPortField"}) {
                QQuickItem *field = findItem(dialog, QString::fromLatin1(fieldName));
                ASSERT_NE(field, nullptr) << fieldName;
                QQuickItem *input = findItem(field, QStringLiteral("fieldInput"));
                ASSERT_NE(input, nullptr) << fieldName;
                const QRectF fieldBox = field->mapRectToScene(QRectF(0, 0, field->width(), field->height()));
                const QRectF text = input->mapRectToScene(QRectF(0, 0, input->width(), input->property("contentHeight").toReal()));
                // The digits' line lies whole inside the field and inside the window.
                EXPECT_GE(text.top(), fieldBox.top()) << fieldName;
                EXPECT_LE(text.bottom(), fieldBox.bottom()) << fieldName;
                EXPECT_LE(text.bottom(), look.height) << fieldName;
                // The text item is as tall as its text: text drawn past an item's height is
                // cut in a clipping parent, which showed the digits' upper half only.
                EXPECT_GE(input->height(), input->property("contentHeight").toReal() - 0.5) << fieldName;
                // Ink in the lower half of the digits' line (the "0" or "7890" is drawn there).
                const QColor ink = m_scene->theme()->scheme()->onSurface();
                const qreal line = input->property("contentHeight").toReal();
                int lowerInk = 0;
                for (int y = int(line * 0.55); y < int(line * 0.85); ++y) {
                    for (int x = 0; x < 40; ++x) {
                        lowerInk += distance(m_scene->at(input, QPointF(x, y)), ink) <= 90 ? 1 : 0;
                    }
                }
                EXPECT_GT(lowerInk, 3) << fieldName;
                // And the dialog does not clip it away: its last visible parent with clipping
                // holds the whole line.
                for (QQuickItem *p = input->parentItem(); p != nullptr; p = p->parentItem()) {
                    if (p->clip()) {
                        const QRectF clipBox = p->mapRectToScene(QRectF(0, 0, p->width(), p->height()));
                        EXPECT_GE(text.top(), clipBox.top() - 0.5) << fieldName << " " << p->objectName().toStdString();
                        EXPECT_LE(text.bottom(), clipBox.bottom() + 0.5) << fieldName << " " << p->objectName().toStdString();
                    }
                }
            }
        }
    }
}
