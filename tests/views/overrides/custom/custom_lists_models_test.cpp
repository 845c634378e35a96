// The custom groups and rules lists as keyed models under
// QAbstractItemModelTester, fed from the providers, and the sheets that QML
// binds to: fields change the copy only, and only a save reaches the list;
// dragged rules land where they were dropped with their keys still ascending.
#include "views/overrides/custom/custom_sheets.h"
#include "views/overrides/custom/models/custom_lists_models.h"
#include "views/overrides/override_rules.h"

#include "provider_fakes.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::overrides;
using namespace quorvel::providers;
using namespace quorvel::providers::testing;

namespace {

constexpr qint64 kListsProfile = 9;

models::ProxyGroup listedGroup(qint64 id, const QString &name, const char *order, QStringList members = {})
{
    models::ProxyGroup g;
    g.id = id;
    g.name = name;
    g.profileId = kListsProfile;
    g.order = QString::fromUtf8(order);
    if (!members.isEmpty())
        g.proxies = members;
    return g;
}

models::Rule listedRule(qint64 id, const char *order, const QString &target)
{
    auto r = models::Rule::init();
    r.id = id;
    r.order = QString::fromUtf8(order);
    r.content = QStringLiteral("r%1.example").arg(id);
    r.ruleTarget = target;
    return r;
}

struct CustomListsTest : ::testing::Test {
    Harness h;
    std::unique_ptr<st::Container> c;

    void SetUp() override
    {
        h.core->configs[kListsProfile] = models::Json::parse(
            R"({"proxies":[{"name":"HK","type":"ss"}],"proxy-groups":[],"rules":[],"sub-rules":{"web":[]}})");
        h.store->groups = {listedGroup(1, "A", "a0", {"HK"}), listedGroup(2, "B", "a1", {"A", "Gone"})};
        h.store->rules = {{listedRule(10, "a0", "A"), kListsProfile, models::RuleScene::custom},
                          {listedRule(11, "a1", "Gone"), kListsProfile, models::RuleScene::custom}};
        c = h.make();
    }
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            h.turn();
    }
};

QStringList column(const QAbstractItemModel &m, int role)
{
    QStringList out;
    for (int row = 0; row < m.rowCount(); ++row)
        out << m.data(m.index(row, 0), role).toString();
    return out;
}

} // namespace

TEST_F(CustomListsTest, GroupsRowsFollowTheStore)
{
    CustomGroupsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setProfileId(QString::number(kListsProfile));
    model.attach(c.get());
    settle();
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(column(model, CustomGroupsModel::NameRole), (QStringList{"A", "B"}));
    EXPECT_EQ(column(model, CustomGroupsModel::IdRole), (QStringList{"1", "2"}));
    EXPECT_EQ(column(model, CustomGroupsModel::ValidRole), (QStringList{"true", "false"}))
        << "B names a member the profile does not have";
    EXPECT_EQ(column(model, CustomGroupsModel::PositionRole), (QStringList{"start", "end"}));

    // A save through a sheet reaches the list; renaming A makes B's member follow.
    GroupSheet sheet;
    sheet.setProfileId(QString::number(kListsProfile));
    sheet.attach(c.get());
    ASSERT_TRUE(sheet.openStored("1"));
    QSignalSpy edited(&sheet, &GroupSheet::editedChanged);
    sheet.setText("name", "Z");
    EXPECT_EQ(edited.size(), 1);
    sheet.setText("name", "Z");
    EXPECT_EQ(edited.size(), 1) << "an equal copy notifies nobody";
    EXPECT_EQ(column(model, CustomGroupsModel::NameRole), (QStringList{"A", "B"})) << "the copy is the sheet's";
    EXPECT_TRUE(sheet.save().isEmpty());
    settle();
    EXPECT_EQ(column(model, CustomGroupsModel::NameRole), (QStringList{"Z", "B"}));
    EXPECT_EQ(h.store->groupsOf(kListsProfile)[1].proxies, (QStringList{"Z", "Gone"}));

    model.reorder(1, 0);
    settle();
    EXPECT_EQ(column(model, CustomGroupsModel::NameRole), (QStringList{"B", "Z"}));
}

TEST_F(CustomListsTest, RulesRowsShowLinesAndValidity)
{
    CustomRulesModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setProfileId(QString::number(kListsProfile));
    model.attach(c.get());
    settle();
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(column(model, CustomRulesModel::LineRole), (QStringList{"DOMAIN,r10.example,A", "DOMAIN,r11.example,Gone"}));
    EXPECT_EQ(column(model, CustomRulesModel::InvalidRole), (QStringList{"false", "true"}));
    // What the override screen's rule row takes.
    EXPECT_EQ(column(model, CustomRulesModel::PayloadRole), (QStringList{"r10.example", "r11.example"}));
    EXPECT_EQ(column(model, CustomRulesModel::ToneRole),
              (QStringList{QString::number(int(TargetTone::Tertiary)), QString::number(int(TargetTone::Error))}));
    EXPECT_EQ(column(model, CustomRulesModel::ItemPositionRole),
              (QStringList{QString::number(int(models::ItemPosition::start)),
                           QString::number(int(models::ItemPosition::end))}));
    EXPECT_EQ(model.data(model.index(1, 0), CustomRulesModel::RuleRole).toMap().value("ruleTarget").toString(), "Gone");

    // Deleting group A makes its rule invalid at once.
    c->notifier(proxyGroupsProvider(kListsProfile))->del("A");
    settle();
    EXPECT_EQ(column(model, CustomRulesModel::InvalidRole), (QStringList{"true", "true"}));

    RuleSheet sheet;
    sheet.setProfileId(QString::number(kListsProfile));
    sheet.attach(c.get());
    sheet.openNew();
    EXPECT_TRUE(sheet.isNew());
    sheet.setType(int(models::enumIndex(models::RuleAction::MATCH)));
    sheet.setText("ruleTarget", "REJECT");
    EXPECT_TRUE(sheet.changed());
    EXPECT_TRUE(sheet.save().isEmpty()) << "a MATCH rule needs no content";
    settle();
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(0, 0), CustomRulesModel::LineRole).toString(), "MATCH,REJECT");

    sheet.openNew();
    sheet.setText("content", "");
    EXPECT_FALSE(sheet.save().isEmpty()) << "the content message";
    sheet.close();
    settle();
    EXPECT_EQ(model.rowCount(), 3) << "closing drops the copy";
}

TEST_F(CustomListsTest, DraggedRulesKeepTheirKeysAscending)
{
    h.store->rules.append({listedRule(12, "a2", "DIRECT"), kListsProfile, models::RuleScene::custom});
    h.store->rules.append({listedRule(13, "a3", "DIRECT"), kListsProfile, models::RuleScene::custom});
    CustomRulesModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setProfileId(QString::number(kListsProfile));
    model.attach(c.get());
    settle();
    ASSERT_EQ(column(model, CustomRulesModel::IdRole), (QStringList{"10", "11", "12", "13"}));

    // A row dropped on the visual row `to`, as the list's drag reports it.
    struct Drop {
        int from, to;
        QStringList ids;
    };
    const Drop drops[] = {
        {0, 3, {"11", "12", "13", "10"}}, // the first to the end
        {3, 0, {"10", "11", "12", "13"}}, // and back to the top
        {1, 2, {"10", "12", "11", "13"}}, // one down, between two
        {2, 1, {"10", "11", "12", "13"}}, // one up again
        {2, 2, {"10", "11", "12", "13"}}, // dropped where it was: nothing moves
        {3, 1, {"10", "13", "11", "12"}},
        {0, 3, {"13", "11", "12", "10"}},
        {1, 2, {"13", "12", "11", "10"}},
        {1, 2, {"13", "11", "12", "10"}},
    };
    for (const Drop &d : drops) {
        const auto move = dropMove(d.from, d.to, int(model.rowCount()));
        if (move) {
            model.reorder(move->first, move->second);
        }
        settle();
        EXPECT_EQ(column(model, CustomRulesModel::IdRole), d.ids) << d.from << "->" << d.to;
        const auto stored = h.store->rulesOf(kListsProfile, models::RuleScene::custom);
        ASSERT_EQ(stored.size(), 4);
        QStringList storedIds;
        for (qsizetype i = 0; i < stored.size(); ++i) {
            storedIds << QString::number(stored[i].id);
            ASSERT_TRUE(stored[i].order && !stored[i].order->isEmpty()) << i;
            if (i > 0) {
                EXPECT_LT(*stored[i - 1].order, *stored[i].order) << d.from << "->" << d.to << " at " << i;
            }
        }
        EXPECT_EQ(storedIds, d.ids) << "the store's order is the list's";
    }
    EXPECT_EQ(column(model, CustomRulesModel::PositionRole), (QStringList{"start", "middle", "middle", "end"}));
}
