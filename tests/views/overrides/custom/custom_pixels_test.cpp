// The custom-mode sheets on a real X server: the rule form, the group form, the groups and the rules lists and the icon editor, at 1280 and 400 px, light and dark,
// text scale 0.8 and 1.4. Screenshots go next to the test binary
// (custom_<scene>_<width>_<light|dark>_<scale>.png).
#include "providers/database_lists.h"
#include "providers/qml/facade.h"
#include "qml_plugins.h"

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

constexpr qint64 kPixelProfile = 3;

struct SheetLook {
    int width;
    bool dark;
    double scale;
};

class CustomSheetPixels : public ::testing::TestWithParam<SheetLook>
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "pixel checks need a real X server";
        models::ProxyGroup stored;
        stored.id = 77;
        stored.profileId = kPixelProfile;
        stored.name = QStringLiteral("Streaming with a rather long group name");
        stored.proxies = QStringList{QStringLiteral("DIRECT"), QStringLiteral("Gone")};
        stored.order = QStringLiteral("a0");
        models::ProxyGroup second = stored;
        second.id = 78;
        second.name = QStringLiteral("Auto");
        second.proxies = QStringList{QStringLiteral("DIRECT")};
        second.order = QStringLiteral("a1");
        second.type = models::GroupType::URLTest;
        second.url = QStringLiteral("https://probe.example/generate_204");
        second.interval = 300;
        second.excludeFilter = QStringLiteral("(?i)expired");
        m_harness.store->groups = {stored, second};
        // Two custom rules: one aimed at a custom group, one at a name the profile lacks.
        auto aimed = models::Rule::init();
        aimed.id = 501;
        aimed.order = QStringLiteral("a0");
        aimed.ruleAction = models::RuleAction::DOMAIN_SUFFIX;
        aimed.content = QStringLiteral("a-rather-long-domain-name-of-a-video-service.example");
        aimed.ruleTarget = QStringLiteral("Auto");
        auto lost = models::Rule::init();
        lost.id = 502;
        lost.order = QStringLiteral("a1");
        lost.content = QStringLiteral("x.example");
        lost.ruleTarget = QStringLiteral("Gone");
        m_harness.store->rules = {{aimed, kPixelProfile, models::RuleScene::custom},
                                  {lost, kPixelProfile, models::RuleScene::custom}};
        m_harness.store->iconRecords = {QStringLiteral("http://127.0.0.1:1/icons/a-rather-long-icon-address-for-streaming.svg"),
                                        QStringLiteral("http://127.0.0.1:1/icons/b.png")};
        m_container = m_harness.make();
        m_keep = m_container->listen<pr::AsyncList<models::ProxyGroup>>(pr::proxyGroupsProvider(kPixelProfile),
                                                                        [](const auto &, const auto &) {});
        m_harness.turn();
        pr::qml::installContainer(m_container.get());
    }
    void TearDown() override
    {
        m_scene.reset();
        m_keep = {};
        pr::qml::resetFacade();
        m_container.reset();
    }

    bool load(const SheetLook &c, const QByteArray &body, const QString &name)
    {
        m_scene = std::make_unique<PixelScene>(QCoreApplication::applicationDirPath());
        const QByteArray qml = R"(
import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Overrides
Rectangle {
    property bool dark: false
    property real textScale: 1
    color: Theme.scheme.surfaceContainer
    Component.onCompleted: { Theme.scheme.dark = dark; Theme.textScale = textScale }
)" + body + "\n}\n";
        const bool shown = m_scene->loadQml(qml, Look{c.width, 800, c.dark, c.scale},
                                            {{QStringLiteral("width"), c.width}, {QStringLiteral("height"), 800}});
        if (shown)
            m_scene->grab(name, 500);
        return shown;
    }
    [[nodiscard]] QColor schemeColor(const char *role) const
    {
        return m_scene->theme()->scheme()->property(role).value<QColor>();
    }
    static QString shotName(const char *scene, const SheetLook &c)
    {
        return QStringLiteral("custom_%1_%2_%3_%4")
            .arg(QLatin1String(scene))
            .arg(c.width)
            .arg(c.dark ? QStringLiteral("dark") : QStringLiteral("light"))
            .arg(c.scale);
    }
    // Whether the item lies inside `outer` (both in scene coordinates).
    static bool inside(const QQuickItem *item, const QQuickItem *outer)
    {
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const QRectF frame = outer->mapRectToScene(QRectF(0, 0, outer->width(), outer->height()));
        return frame.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box);
    }

    pr::testing::Harness m_harness;
    std::unique_ptr<st::Container> m_container;
    st::Subscription m_keep;
    std::unique_ptr<PixelScene> m_scene;
};

// The sheet panel's width: 400 in a side sheet, the whole width otherwise.
double panelWidth(int width)
{
    return width > 600 ? 400 : width;
}

TEST_P(CustomSheetPixels, RuleFormOfANewRule)
{
    const SheetLook c = GetParam();
    const QByteArray body = "CustomRuleSheet { objectName: \"sheet\"; width: " + QByteArray::number(panelWidth(c.width))
        + "; height: parent.height; profileId: \"3\" }";
    ASSERT_TRUE(load(c, body, shotName("rule_form", c)));
    auto *form = m_scene->find("customRuleForm");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->property("title").toString(), QStringLiteral("Add rule"));
    auto *panel = m_scene->find("sheetPanel");
    ASSERT_TRUE(panel);
    expectNear(m_scene->at(panel, QPointF(panel->width() / 2, panel->height() - 4)), schemeColor("surface"),
               "panel surface");
    for (const char *name : {"ruleTypeRow", "ruleContentRow", "ruleTargetRow"}) {
        auto *row = m_scene->find(name);
        ASSERT_TRUE(row) << name;
        EXPECT_TRUE(row->isVisible()) << name;
        EXPECT_TRUE(inside(row, panel)) << name;
        // Each row is a filled card: its colour shows at its left edge.
        expectNear(m_scene->at(row, QPointF(6, row->height() / 2)), row->property("backgroundColor").value<QColor>(),
                   name, 6);
    }
    auto *target = m_scene->find("ruleTargetRow");
    EXPECT_FALSE(target->property("isInvalid").toBool()) << "DIRECT is a valid target";
}

TEST_P(CustomSheetPixels, GroupsList)
{
    const SheetLook c = GetParam();
    ASSERT_TRUE(load(c, "CustomProxyGroupsView { anchors.fill: parent; profileId: \"3\" }", shotName("groups", c)));
    auto *first = m_scene->find("groupRow_Streaming with a rather long group name");
    auto *second = m_scene->find("groupRow_Auto");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(first->property("position").toString(), QStringLiteral("start"));
    EXPECT_EQ(second->property("position").toString(), QStringLiteral("end"));
    EXPECT_TRUE(first->property("isInvalid").toBool()) << "names a proxy the profile lacks";
    EXPECT_FALSE(second->property("isInvalid").toBool());
    EXPECT_LT(first->mapToScene(QPointF(0, 0)).y(), second->mapToScene(QPointF(0, 0)).y()) << "stored order";
    expectNear(m_scene->at(second, QPointF(6, second->height() / 2)),
               second->property("backgroundColor").value<QColor>(), "valid row card", 6);
    EXPECT_NEAR(first->width(), c.width - 32, 1.0);
    // The long name is cut on one line inside its row, with a tooltip for the whole of it.
    auto *title = findItem(first, QStringLiteral("decorationTitle"));
    ASSERT_TRUE(title);
    EXPECT_TRUE(inside(title, first));
    EXPECT_EQ(title->property("overflowing").toBool(), title->implicitWidth() > title->width() + 0.5);
    if (c.width < 600 && c.scale > 1) {
        EXPECT_TRUE(title->property("overflowing").toBool());
    }
    EXPECT_FALSE(findItem(second, QStringLiteral("decorationTitle"))->property("overflowing").toBool());
}

// The custom rules: rows 16 from the sides in stored order, every text inside
// its row, the rule with an unknown target in the error colour.
TEST_P(CustomSheetPixels, RulesList)
{
    const SheetLook c = GetParam();
    ASSERT_TRUE(load(c, "CustomRulesView { anchors.fill: parent; profileId: \"3\" }", shotName("rules", c)));
    auto *first = m_scene->find("ruleRow_501");
    auto *second = m_scene->find("ruleRow_502");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_LT(first->mapToScene(QPointF(0, 0)).y(), second->mapToScene(QPointF(0, 0)).y()) << "stored order";
    EXPECT_NEAR(first->width(), c.width - 32, 1.0);
    EXPECT_NEAR(first->mapToScene(QPointF(0, 0)).x(), 16, 1.0);
    EXPECT_FALSE(first->property("invalid").toBool()) << "a custom group is a known target";
    EXPECT_TRUE(second->property("invalid").toBool());
    for (auto *row : {first, second}) {
        for (const char *name : {"typeText", "payloadText", "targetText", "selectBox"}) {
            auto *item = findItem(row, QString::fromLatin1(name));
            ASSERT_TRUE(item) << name;
            EXPECT_TRUE(inside(item, row)) << name << " outside its row";
        }
    }
    // The long payload is cut with an ellipsis inside its row, not past it.
    auto *payload = findItem(first, QStringLiteral("payloadText"));
    EXPECT_TRUE(payload->property("truncated").toBool() || c.width > 600);
    expectNear(m_scene->at(first, QPointF(6, first->height() / 2)), first->property("backgroundColor").value<QColor>(),
               "valid row card", 6);
    expectNear(findItem(second, QStringLiteral("typeText"))->property("color").value<QColor>(), schemeColor("error"),
               "invalid row's type", 0);
}

// The icon editor: the field's row keeps its one height and the records stand
// below it inside the page, each address cut inside its row.
TEST_P(CustomSheetPixels, IconEditor)
{
    const SheetLook c = GetParam();
    const QByteArray body = "GroupIconEditor { width: " + QByteArray::number(panelWidth(c.width))
        + "; height: parent.height; session: null }";
    ASSERT_TRUE(load(c, body, shotName("icon_editor", c)));
    auto *editor = m_scene->find("groupIconEditor");
    auto *row = m_scene->find("iconFieldRow");
    auto *box = m_scene->find("iconFieldBox");
    ASSERT_TRUE(editor && row && box);
    EXPECT_NEAR(row->height(), row->property("boxHeight").toReal(), 0.5);
    EXPECT_NEAR(box->height(), row->property("boxHeight").toReal(), 0.5);
    expectNear(m_scene->at(box, QPointF(box->width() / 2, 3)), box->property("backgroundColor").value<QColor>(),
               "field card", 6);
    for (const char *name : {"iconRecord_0", "iconRecord_1"}) {
        auto *record = m_scene->find(name);
        ASSERT_TRUE(record) << name;
        EXPECT_TRUE(inside(record, editor)) << name << " outside the page";
        EXPECT_GT(record->mapToScene(QPointF(0, 0)).y(), box->mapToScene(QPointF(0, box->height())).y()) << name;
        expectNear(m_scene->at(record, QPointF(6, record->height() / 2)),
                   record->property("backgroundColor").value<QColor>(), name, 6);
    }
}

// The form of a stored group: the fields hold the stored values, and every
// label wraps inside its row, clear of the field beside it.
TEST_P(CustomSheetPixels, GroupFormOfAStoredGroup)
{
    const SheetLook c = GetParam();
    const QByteArray body = "ProxyGroupSheet { objectName: \"sheet\"; width: " + QByteArray::number(panelWidth(c.width))
        + "; height: parent.height; profileId: \"3\"; groupId: \"78\" }";
    ASSERT_TRUE(load(c, body, shotName("group_form", c)));
    auto *form = m_scene->find("proxyGroupForm");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->property("title").toString(), QStringLiteral("Edit proxy group"));
    auto *panel = m_scene->find("sheetPanel");
    ASSERT_TRUE(panel);
    auto *name = m_scene->find("field_name");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->property("text").toString(), QStringLiteral("Auto")) << "the stored name, not an empty field";
    auto *url = m_scene->find("field_url");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->property("text").toString(), QStringLiteral("https://probe.example/generate_204"));
    auto *interval = m_scene->find("field_interval");
    ASSERT_TRUE(interval);
    EXPECT_EQ(interval->property("text").toString(), QStringLiteral("300"));

    for (const char *field : {"field_name", "field_filter", "field_excludeFilter", "field_excludeType",
                              "field_expectedStatus", "field_url", "field_maxFailedTimes", "field_interval"}) {
        auto *input = m_scene->find(field);
        ASSERT_TRUE(input) << field;
        // The row around the field, and its label.
        QQuickItem *row = input;
        while (row && !row->property("trailingBoxItem").isValid())
            row = row->parentItem();
        ASSERT_TRUE(row) << field;
        auto *label = findItem(row, QStringLiteral("formLabel"));
        ASSERT_TRUE(label) << field;
        if (!inside(row, panel))
            continue; // scrolled out of the panel
        EXPECT_LE(label->property("contentWidth").toReal(), label->width() + 0.5) << field << ": label cut";
        EXPECT_TRUE(inside(label, row)) << field << ": label outside its row";
        const QRectF labelBox = label->mapRectToScene(QRectF(0, 0, label->width(), label->height()));
        const QRectF inputBox = input->mapRectToScene(QRectF(0, 0, input->width(), input->height()));
        EXPECT_LE(labelBox.right(), inputBox.left() + 0.5) << field << ": label runs under the field";
        expectNear(m_scene->at(row, QPointF(6, row->height() / 2)), row->property("backgroundColor").value<QColor>(),
                   field, 6);
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, CustomSheetPixels,
                         ::testing::Values(SheetLook{1280, false, 0.8}, SheetLook{1280, true, 1.4},
                                           SheetLook{400, false, 1.4}, SheetLook{400, true, 0.8}));

} // namespace
