// The override screen on a real X server, standard and script mode, at 1280 x 800
// and 400 x 800, light and dark, text scale 0.8 and 1.4. Screenshots go next to the
// test binary (overrides_<mode>_<width>_<light|dark>_<scale>.png).
#include "providers/database_lists.h"
#include "providers/qml/facade.h"
#include "providers/view_providers.h"
#include "qml_plugins.h"
#include "views/overrides/models/rule_lists_model.h"
#include "views/overrides/override_rules.h"

#include "fake_ui_services.h"
#include "provider_fakes.h"
#include "widgets/color_scheme.h"
#include "widgets/theme.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include "pixel_scene.h"

namespace st = quorvel::state;
namespace pr = quorvel::providers;
namespace models = quorvel::models;

using namespace quorvel::testing::pixels;

namespace {

struct OverrideLook {
    int width;
    bool dark;
    double scale;
};

models::Rule addedRule(qint64 id, models::RuleAction action, const QString &content, const QString &target)
{
    models::Rule r;
    r.id = id;
    r.ruleAction = action;
    r.content = content;
    r.ruleTarget = target;
    return r;
}

class OverridePixels : public ::testing::TestWithParam<OverrideLook>
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "pixel checks need a real X server";
        models::Profile profile;
        profile.id = 1;
        profile.label = QStringLiteral("Work");
        m_harness.store->profiles = {profile};
        models::Script script;
        script.id = 5;
        script.label = QStringLiteral("Rename groups");
        script.lastUpdateTime = QDateTime::currentDateTime();
        models::Script other = script;
        other.id = 6;
        other.label = QStringLiteral("Add a very long list of domestic direct rules for streaming");
        m_harness.store->scripts = {script, other};
        // Leaving the screen asks for an apply after the next frame; the fake keeps it unrun.
        m_container = m_harness.make({quorvel::actions::uiServicesProvider.overrideWithValue(
            std::shared_ptr<quorvel::actions::UiServices>(std::make_shared<quorvel::actions::testing::FakeUiServices>()))});
        pr::qml::installContainer(m_container.get());
        m_harness.turn();
        auto rules = m_container->notifier(pr::profileAddedRulesProvider(1));
        rules->put(addedRule(11, models::RuleAction::DOMAIN_SUFFIX, QStringLiteral("google.com"), QStringLiteral("DIRECT")));
        rules->put(addedRule(12, models::RuleAction::IP_CIDR, QStringLiteral("10.0.0.0/8"), QStringLiteral("REJECT")));
        rules->put(addedRule(13, models::RuleAction::DOMAIN_KEYWORD,
                             QStringLiteral("a-rather-long-keyword-that-does-not-fit-on-a-narrow-window-at-all"),
                             QStringLiteral("Proxy")));
        m_harness.turn();
    }
    void TearDown() override
    {
        m_scene.reset();
        pr::qml::resetFacade();
        m_container.reset();
    }

    bool load(const OverrideLook &c, const QString &name)
    {
        m_scene = std::make_unique<PixelScene>(QCoreApplication::applicationDirPath());
        const bool shown = m_scene->loadQml(R"(
import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Overrides
Rectangle {
    property bool dark: false
    property real textScale: 1
    color: Theme.scheme.surface
    Component.onCompleted: { Theme.scheme.dark = dark; Theme.textScale = textScale }
    OverrideView { objectName: "override"; anchors.fill: parent; profileId: "1" }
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
    static QString lookName(const char *mode, const OverrideLook &c)
    {
        return QStringLiteral("overrides_%1_%2_%3_%4")
            .arg(QLatin1String(mode))
            .arg(c.width)
            .arg(c.dark ? QStringLiteral("dark") : QStringLiteral("light"))
            .arg(c.scale);
    }
    // Whether any pixel of the item's box is near the colour.
    bool anyNear(const QQuickItem *item, const QColor &colour, int tolerance) const
    {
        const QImage &image = m_scene->image();
        const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        for (int y = int(r.top()); y < int(r.bottom()); ++y) {
            for (int x = int(r.left()); x < int(r.right()); ++x) {
                if (distance(image.pixelColor(x, y), colour) <= tolerance)
                    return true;
            }
        }
        return false;
    }
    void expectInside(const QQuickItem *item, const QQuickItem *box, const char *what) const
    {
        const QRectF inner = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const QRectF outer = box->mapRectToScene(QRectF(0, 0, box->width(), box->height()));
        EXPECT_GE(inner.left(), outer.left() - 0.5) << what;
        EXPECT_LE(inner.right(), outer.right() + 0.5) << what;
    }

    pr::testing::Harness m_harness;
    std::unique_ptr<st::Container> m_container;
    std::unique_ptr<PixelScene> m_scene;
};

TEST_P(OverridePixels, StandardModeRows)
{
    const OverrideLook c = GetParam();
    ASSERT_TRUE(load(c, lookName("standard", c)));
    QQuickItem *root = m_scene->window()->contentItem();

    // The standard card is drawn selected, the others plain.
    auto *standard = findItem(root, QStringLiteral("mode_standard"));
    auto *script = findItem(root, QStringLiteral("mode_script"));
    ASSERT_TRUE(standard && script);
    expectNear(m_scene->at(standard, {4, standard->height() / 2}), schemeColor("secondaryContainer"), "selected mode card");
    expectNear(m_scene->at(script, {4, script->height() / 2}), schemeColor("surfaceContainerLow"), "plain mode card");

    // The newest rule is on top; each row keeps its fixed height and its texts inside it.
    auto *top = findItem(root, QStringLiteral("rule_13"));
    auto *middle = findItem(root, QStringLiteral("rule_12"));
    auto *last = findItem(root, QStringLiteral("rule_11"));
    ASSERT_TRUE(top && middle && last);
    EXPECT_LT(top->mapToScene({0, 0}).y(), middle->mapToScene({0, 0}).y());
    EXPECT_NEAR(middle->mapToScene({0, 0}).y() - top->mapToScene({0, 0}).y(), top->height(), 0.5);
    EXPECT_LE(last->mapToScene({last->width(), 0}).x(), c.width - 15.5);
    for (QQuickItem *row : {top, middle, last}) {
        for (const char *part : {"typeText", "payloadText", "targetText", "selectBox"}) {
            auto *item = findItem(row, QLatin1String(part));
            ASSERT_TRUE(item) << part;
            expectInside(item, row, part);
        }
    }
    // Target colours: DIRECT green and REJECT orange beside the primary, a group the error colour.
    const QColor primary = schemeColor("primary");
    EXPECT_TRUE(anyNear(findItem(last, QStringLiteral("targetText")), quorvel::overrides::directColor(primary), 40));
    EXPECT_TRUE(anyNear(findItem(middle, QStringLiteral("targetText")), quorvel::overrides::rejectColor(primary), 40));
    EXPECT_TRUE(anyNear(findItem(top, QStringLiteral("targetText")), schemeColor("error"), 40));
    auto *info = findItem(top, QStringLiteral("infoButton"));
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->isVisible());
    EXPECT_TRUE(anyNear(info, schemeColor("error"), 40));
    // Only the rows with a rounded corner draw the shader box; a middle row is a plain
    // rectangle of the same colour.
    auto *square = findItem(middle, QStringLiteral("squareBackground"));
    auto *rounded = findItem(top, QStringLiteral("roundedBackground"));
    ASSERT_TRUE(square && rounded);
    EXPECT_TRUE(square->isVisible());
    EXPECT_FALSE(findItem(middle, QStringLiteral("roundedBackground"))->isVisible());
    EXPECT_TRUE(rounded->isVisible());
    expectNear(m_scene->at(middle, {middle->width() / 2, 3}), schemeColor("surfaceContainerHigh"), "middle row", 3);
    // A cut payload stays on its line.
    auto *payload = findItem(top, QStringLiteral("payloadText"));
    EXPECT_LE(payload->height(), top->height());
}

// A row picked up by a long press and carried two rows down, with another row selected:
// the carried row is faded and square, the drop line under its landing row is the
// primary colour, the selected row is in the secondary container with its box checked.
TEST_P(OverridePixels, StandardModeDragAndSelection)
{
    const OverrideLook c = GetParam();
    ASSERT_TRUE(load(c, QString()));
    QQuickItem *root = m_scene->window()->contentItem();
    auto *list = findItem(root, QStringLiteral("overrideList"));
    ASSERT_TRUE(list);
    auto *rules = list->property("rules").value<quorvel::overrides::AddedRulesModel *>();
    ASSERT_TRUE(rules);
    rules->toggle(QStringLiteral("12"));
    list->setProperty("dragFrom", 0);
    list->setProperty("dragTo", 2);
    m_scene->grab(lookName("dragging", c), 400);

    auto *carried = findItem(root, QStringLiteral("rule_13"));
    auto *selected = findItem(root, QStringLiteral("rule_12"));
    auto *landing = findItem(root, QStringLiteral("rule_11"));
    ASSERT_TRUE(carried && selected && landing);
    EXPECT_TRUE(carried->property("dragged").toBool());
    // Faded to 40 % over the page: the card's colour at 0.4 over the surface.
    const QColor surface = schemeColor("surface");
    expectNear(m_scene->at(carried, {carried->width() / 2, 3}),
               over(schemeColor("surfaceContainerHigh"), 0.4, surface), "carried row", 8);
    // Selected: the secondary container at 80 % over the page, box checked.
    expectNear(m_scene->at(selected, {carried->width() / 2, 3}),
               over(schemeColor("secondaryContainer"), 0.8, surface), "selected row", 8);
    EXPECT_TRUE(findItem(selected, QStringLiteral("selectBox"))->property("checked").toBool());
    EXPECT_TRUE(anyNear(findItem(selected, QStringLiteral("selectBox")), schemeColor("primary"), 40));
    // The drop line below the landing row.
    QQuickItem *mark = nullptr;
    for (QQuickItem *child : landing->parentItem()->childItems()) {
        if (child->objectName() == QLatin1String("dropMark"))
            mark = child;
    }
    ASSERT_TRUE(mark);
    EXPECT_TRUE(mark->isVisible());
    expectNear(m_scene->at(mark, {mark->width() / 2, 1}), schemeColor("primary"), "drop line", 8);
    EXPECT_NEAR(mark->mapToScene({0, 0}).y(), landing->mapToScene({0, landing->height()}).y() - 1, 1.5);
}

TEST_P(OverridePixels, ScriptMode)
{
    const OverrideLook c = GetParam();
    (void)m_container->read(pr::profilesProvider);
    m_harness.turn();
    m_container->notifier(pr::profilesProvider)->updateProfile(1, [](models::Profile p) {
        p.overwriteType = models::OverwriteType::script;
        p.scriptId = 5;
        return p;
    });
    m_harness.turn();
    ASSERT_TRUE(load(c, lookName("script", c)));
    QQuickItem *root = m_scene->window()->contentItem();

    auto *chosen = findItem(root, QStringLiteral("script_Rename groups"));
    auto *other = findItem(root, QStringLiteral("script_Add a very long list of domestic direct rules for streaming"));
    ASSERT_TRUE(chosen && other);
    EXPECT_TRUE(anyNear(findItem(chosen, QStringLiteral("radio")), schemeColor("primary"), 30));
    EXPECT_FALSE(anyNear(findItem(other, QStringLiteral("radio")), schemeColor("primary"), 30));
    expectNear(m_scene->at(chosen, {4, chosen->height() / 2}), schemeColor("surfaceContainerHigh"), "script card");
    // The long label wraps inside its card.
    EXPECT_LE(other->mapToScene({other->width(), 0}).x(), c.width - 15.5);
    auto *script = findItem(root, QStringLiteral("mode_script"));
    expectNear(m_scene->at(script, {4, script->height() / 2}), schemeColor("secondaryContainer"), "selected mode card");
    auto *entry = findItem(root, QStringLiteral("toScriptsButton"));
    ASSERT_TRUE(entry);
    EXPECT_GT(entry->mapToScene({0, 0}).y(), other->mapToScene({0, other->height()}).y() - 0.5);
}

INSTANTIATE_TEST_SUITE_P(Looks, OverridePixels,
                         ::testing::Values(OverrideLook{1280, false, 0.8}, OverrideLook{1280, true, 1.4},
                                           OverrideLook{400, false, 1.4}, OverrideLook{400, true, 0.8}),
                         [](const ::testing::TestParamInfo<OverrideLook> &info) {
                             return QStringLiteral("w%1_%2_s%3")
                                 .arg(info.param.width)
                                 .arg(info.param.dark ? QStringLiteral("dark") : QStringLiteral("light"))
                                 .arg(int(info.param.scale * 10))
                                 .toStdString();
                         });

} // namespace
