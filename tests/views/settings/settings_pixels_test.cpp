// The settings screens on a real X server at 1280 and 400 px wide, light and dark, text
// scale 0.8 and 1.4, saved as PNG next to the test. Read at known places: the page's own
// background, every row's texts inside the row and no wider than their boxes, the
// switches' track in the scheme's primary colour where they are on, the port dialog's
// digits whole inside their field, and the row that Tab reaches: its ring in the ring's
// colour around its switch, or its state layer when it has no switch.
#include "providers/qml/facade.h"
#include "widgets/color_scheme.h"
#include "widgets/theme.h"
#include "qml_plugins.h"

#include "focus_pixels.h"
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

namespace {

bool isInside(const QQuickItem *item, const QQuickItem *outer)
{
    for (const QQuickItem *it = item; it != nullptr; it = it->parentItem()) {
        if (it == outer) {
            return true;
        }
    }
    return false;
}

QRectF sceneBox(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

} // namespace

// Tab into the page as a keyboard user does: the first row's switch takes the focus and
// shows the ring around its track, in the ring's colour, inside the row at its right end;
// the next Tab moves the ring to the next row. The last row has no switch: reached by
// Tab, the list scrolls it into view and its state layer shows the focus.
TEST_F(SettingsPixels, TabShowsTheFocusedRow)
{
    struct FocusLook {
        int width;
        bool dark;
        double scale;
    };
    for (const FocusLook c : {FocusLook{1280, false, 0.8}, FocusLook{400, true, 1.4}}) {
        const Look look{c.width, 900, c.dark, c.scale};
        const QString name = QStringLiteral("ApplicationSettingView-focus-%1-%2-%3").arg(c.width).arg(look.scheme()).arg(c.scale);
        const std::string what = name.toStdString();
        SCOPED_TRACE(what);
        ASSERT_TRUE(load("ApplicationSettingView", look, QString()));
        QQuickWindow *window = m_scene->window();
        // The pointer rests on the page's title, away from the scroll bar: hovered, the bar
        // shows its thumb over the rows' right end, ring included.
        QTest::mouseMove(window, QPoint(c.width / 2, 4));
        m_scene->find("page")->forceActiveFocus();
        const QColor ringColour = m_scene->theme()->scheme()->secondary();
        const QColor background = m_scene->theme()->pageBackground();

        const char *rows[] = {"minimizeOnExit", "autoLaunch"};
        QQuickItem *lastRing = nullptr;
        for (const char *rowName : rows) {
            QTest::keyClick(window, Qt::Key_Tab);
            QQuickItem *row = m_scene->find(rowName);
            ASSERT_NE(row, nullptr) << rowName;
            QQuickItem *focused = window->activeFocusItem();
            ASSERT_TRUE(focused != nullptr && isInside(focused, row)) << rowName << ": the row's switch has the focus";
            QQuickItem *ring = quorvel::testing::findFocusRing(focused);
            ASSERT_NE(ring, nullptr) << rowName;
            m_scene->grab(name + QLatin1Char('-') + QString::fromLatin1(rowName), 400);
            ASSERT_TRUE(ring->isVisible()) << rowName;
            if (lastRing != nullptr) {
                EXPECT_FALSE(lastRing->isVisible()) << rowName << ": the ring left the row before";
            }
            lastRing = ring;

            // Colour: the middle of each of its four sides, against what lies beside it.
            const qreal w = ring->width();
            const qreal h = ring->height();
            for (const QPointF side : {QPointF(1.5, h / 2), QPointF(w - 1.5, h / 2), QPointF(w / 2, 1.5), QPointF(w / 2, h - 1.5)}) {
                expectNear(m_scene->at(ring, side), ringColour, what + " " + rowName + " ring", 8);
            }
            EXPECT_GE(contrastRatio(m_scene->at(ring, QPointF(1.5, h / 2)), m_scene->at(ring, QPointF(-4, h / 2))), 3.0)
                << rowName << ": the ring stands out from the row";

            // Position: the ring's outset around the switch, the switch at the row's right end,
            // and all of it inside the row and the window.
            const QRectF ringBox = sceneBox(ring);
            const QRectF control = sceneBox(focused);
            const QRectF rowBox = sceneBox(row);
            const qreal outset = 5; // the ring's offset and width
            EXPECT_NEAR(ringBox.left(), control.left() - outset, 0.5) << rowName;
            EXPECT_NEAR(ringBox.right(), control.right() + outset, 0.5) << rowName;
            EXPECT_NEAR(ringBox.top(), control.top() - outset, 0.5) << rowName;
            EXPECT_NEAR(ringBox.bottom(), control.bottom() + outset, 0.5) << rowName;
            EXPECT_NEAR(ringBox.center().y(), rowBox.center().y(), 1.0) << rowName << ": centred on the row";
            EXPECT_NEAR(rowBox.right() - control.right(), 8, 0.5) << rowName << ": the switch ends 8 from the row's edge";
            EXPECT_TRUE(rowBox.contains(ringBox)) << rowName << ": the ring inside its row";
            EXPECT_LE(ringBox.right(), c.width) << rowName;
            EXPECT_LE(ringBox.bottom(), look.height) << rowName;
        }

        // On to the last row, which the list scrolls into view.
        QQuickItem *reset = m_scene->find("resetAppItem");
        ASSERT_NE(reset, nullptr);
        for (int i = 0; i < 20 && !isInside(window->activeFocusItem(), reset); ++i) {
            QTest::keyClick(window, Qt::Key_Tab);
        }
        ASSERT_TRUE(isInside(window->activeFocusItem(), reset)) << "Tab reaches the reset row";
        m_scene->grab(name + QStringLiteral("-reset"), 400);
        const QRectF resetBox = sceneBox(reset);
        EXPECT_GE(resetBox.top(), 0) << "scrolled into view";
        EXPECT_LE(resetBox.bottom(), look.height) << "scrolled into view";
        EXPECT_FALSE(lastRing->isVisible());
        // Its state layer: the content colour at the focus opacity over the page, where no
        // text or icon lies (above the title, in the middle of the row).
        const QColor layer = over(m_scene->theme()->scheme()->onSurface(), 0.10, background);
        expectNear(m_scene->at(reset, QPointF(reset->width() / 2, 2)), layer, what + " reset row's state layer", 3);
        EXPECT_NE(m_scene->at(reset, QPointF(reset->width() / 2, 2)), background);
    }
}
