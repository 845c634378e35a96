// The override screens' keyed models on the real providers over an in-memory
// store: they pass QAbstractItemModelTester; moves keep the order keys valid
// and strictly ascending after any sequence; select all and delete selected
// act on the loaded rules; a global rule switches off for one profile only;
// a script save checks its name before it writes anything.
#include "views/overrides/models/rule_lists_model.h"
#include "views/overrides/override_state.h"

#include "actions/app_services.h"
#include "common/ids/indexing.h"
#include "providers/qml/variant_convert.h"
#include "providers/derived_state.h"
#include "providers/view_providers.h"

#include "fake_timer_source.h"
#include "provider_fakes.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quorvel::overrides {
namespace {

namespace pr = quorvel::providers;
using namespace std::chrono_literals;

models::Rule rule(qint64 id, const QString &content, const QString &order, const QString &target = "DIRECT")
{
    models::Rule r;
    r.id = id;
    r.ruleAction = models::RuleAction::DOMAIN;
    r.content = content;
    r.ruleTarget = target;
    r.order = order;
    return r;
}

class NoCheck final : public common::ConfigValidator
{
public:
    QCoro::Task<QString> validateConfig(QString) override { co_return QString(); }
};

struct ListsFixture : ::testing::Test {
    QTemporaryDir dir;
    common::AppPath paths{{dir.filePath("home"), dir.filePath("dl"), dir.filePath("tmp"), dir.filePath("cache"),
                           dir.filePath("bin")}};
    quorvel::testing::FakeTimerSource requestTimers;
    common::Request request{requestTimers, common::Request::Options{[] { return QStringLiteral("ua"); }, {}, 60s, 10s}};
    NoCheck validator;
    std::shared_ptr<common::ProfileService> files = std::make_shared<common::ProfileService>(paths, request, validator);
    pr::testing::Harness h;
    std::unique_ptr<state::Container> c;

    void SetUp() override
    {
        models::Profile p;
        p.id = 1;
        p.label = QStringLiteral("one");
        models::Profile q = p;
        q.id = 2;
        h.store->profiles = {p, q};
        c = h.make({actions::profileServiceProvider.overrideWithValue(files)});
    }
    void addRules(std::optional<qint64> profileId, int n)
    {
        const auto keys = common::Indexing::generateNKeysBetween(n);
        for (int i = 0; i < n; ++i) {
            h.store->rules << pr::testing::FakeDataStore::RuleLink{
                rule(100 + i, QStringLiteral("r%1.com").arg(i), keys[i]), profileId,
                profileId ? std::optional(models::RuleScene::added) : std::nullopt};
        }
    }
    static QStringList contents(const AddedRulesModel &m)
    {
        QStringList out;
        for (int row = 0; row < m.rowCount(); ++row)
            out << m.itemAt(row).rule.content.value_or(QString());
        return out;
    }
    static void expectKeysAscending(const QList<models::Rule> &rules)
    {
        for (qsizetype i = 0; i < rules.size(); ++i) {
            ASSERT_TRUE(rules[i].order && !rules[i].order->isEmpty()) << i;
            if (i > 0) {
                EXPECT_LT(*rules[i - 1].order, *rules[i].order) << i;
            }
        }
    }
};

TEST_F(ListsFixture, MovesKeepKeysAscendingInModelAndStore)
{
    addRules(1, 3);
    AddedRulesModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setProfileId(QStringLiteral("1"));
    model.attach(c.get());
    h.turn();
    ASSERT_EQ(contents(model), (QStringList{"r0.com", "r1.com", "r2.com"}));
    const QString key1 = *model.itemAt(1).rule.order;
    const QString key2 = *model.itemAt(2).rule.order;

    // The first of three dropped on the last row goes after the third, keyed
    // above it; the other keys stay.
    model.drop(0, 2);
    h.turn();
    EXPECT_EQ(contents(model), (QStringList{"r1.com", "r2.com", "r0.com"}));
    EXPECT_EQ(*model.itemAt(0).rule.order, key1);
    EXPECT_EQ(*model.itemAt(1).rule.order, key2);
    EXPECT_GT(*model.itemAt(2).rule.order, key2);

    // Table of drops; after each the model, the provider and the store agree.
    struct Step {
        int from, to;
        QStringList expected;
    };
    const Step steps[] = {
        {2, 0, {"r0.com", "r1.com", "r2.com"}},
        {1, 2, {"r0.com", "r2.com", "r1.com"}},
        {1, 1, {"r0.com", "r2.com", "r1.com"}},
        {2, 1, {"r0.com", "r1.com", "r2.com"}},
    };
    for (const Step &s : steps) {
        model.drop(s.from, s.to);
        h.turn();
        EXPECT_EQ(contents(model), s.expected) << s.from << "->" << s.to;
        expectKeysAscending(h.store->rulesOf(1, models::RuleScene::added));
        EXPECT_EQ(h.store->rulesOf(1, models::RuleScene::added).size(), 3);
    }
}

TEST_F(ListsFixture, ManyRandomMovesStayValid)
{
    addRules(std::nullopt, 40);
    AddedRulesModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.attach(c.get());
    h.turn();
    ASSERT_EQ(model.rowCount(), 40);
    QRandomGenerator random(7);
    QStringList expected = contents(model);
    for (int i = 0; i < 300; ++i) {
        const int from = random.bounded(40);
        const int to = random.bounded(40);
        model.drop(from, to);
        expected.move(from, to);
        if (i % 10 == 0)
            h.turn();
    }
    h.turn();
    EXPECT_EQ(contents(model), expected);
    const auto stored = h.store->rulesOf(std::nullopt, std::nullopt);
    expectKeysAscending(stored);
    QStringList storedContents;
    for (const auto &r : stored)
        storedContents << r.content.value_or(QString());
    EXPECT_EQ(storedContents, expected);
}

TEST_F(ListsFixture, SelectAllAndDeleteSelected)
{
    addRules(1, 4);
    AddedRulesModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Before it is attached nothing is loaded: "Select all" selects nothing.
    model.setProfileId(QStringLiteral("1"));
    model.selectAll();
    EXPECT_EQ(model.selectedCount(), 0);
    model.attach(c.get());
    h.turn();

    model.toggle(QStringLiteral("101"));
    EXPECT_EQ(model.selectedCount(), 1);
    EXPECT_TRUE(model.index(1).data(AddedRulesModel::SelectedRole).toBool());
    EXPECT_FALSE(model.index(0).data(AddedRulesModel::SelectedRole).toBool());
    model.selectAll();
    EXPECT_EQ(model.selectedCount(), 4);
    model.selectAll();
    EXPECT_EQ(model.selectedCount(), 0);

    model.toggle(QStringLiteral("101"));
    model.toggle(QStringLiteral("103"));
    model.deleteSelected();
    EXPECT_EQ(model.selectedCount(), 0);
    h.turn();
    EXPECT_EQ(contents(model), (QStringList{"r0.com", "r2.com"}));
    EXPECT_EQ(h.store->rulesOf(1, models::RuleScene::added).size(), 2);
    EXPECT_EQ(model.index(0).data(AddedRulesModel::PositionRole).toInt(), int(models::ItemPosition::start));
    EXPECT_EQ(model.index(1).data(AddedRulesModel::PositionRole).toInt(), int(models::ItemPosition::end));
}

// Sequences of the list's commands as the screen makes them: after every step the
// model and the store hold the same rules, their keys are present and strictly
// ascending, and the selection names only rules still in the list.
TEST_F(ListsFixture, CommandSequencesKeepKeysAndSelectionValid)
{
    enum class Op { Drop, Toggle, SelectAll, Clear, DeleteSelected, Add };
    struct Step {
        Op op;
        int a = 0, b = 0; // drop from/to; the id to toggle
        QStringList contents;
        QList<qint64> selected;
    };
    struct Case {
        const char *name;
        std::vector<Step> steps;
    };
    const QStringList start{"r0.com", "r1.com", "r2.com", "r3.com"};
    const Case cases[] = {
        {"first to last, back again",
         {{Op::Drop, 0, 3, {"r1.com", "r2.com", "r3.com", "r0.com"}, {}},
          {Op::Drop, 3, 0, start, {}},
          {Op::Drop, 0, 0, start, {}}}},
        {"a selected rule moves with its mark",
         {{Op::Toggle, 101, 0, start, {101}},
          {Op::Drop, 1, 3, {"r0.com", "r2.com", "r3.com", "r1.com"}, {101}},
          {Op::DeleteSelected, 0, 0, {"r0.com", "r2.com", "r3.com"}, {}},
          {Op::Drop, 2, 0, {"r3.com", "r0.com", "r2.com"}, {}}}},
        {"select all, unmark one, delete the rest",
         {{Op::SelectAll, 0, 0, start, {100, 101, 102, 103}},
          {Op::Toggle, 102, 0, start, {100, 101, 103}},
          {Op::DeleteSelected, 0, 0, {"r2.com"}, {}},
          {Op::SelectAll, 0, 0, {"r2.com"}, {102}},
          {Op::SelectAll, 0, 0, {"r2.com"}, {}}}},
        {"a new rule on top, then moved between two others",
         {{Op::Add, 0, 0, {"new.com", "r0.com", "r1.com", "r2.com", "r3.com"}, {}},
          {Op::Drop, 0, 3, {"r0.com", "r1.com", "r2.com", "new.com", "r3.com"}, {}},
          {Op::Toggle, 103, 0, {"r0.com", "r1.com", "r2.com", "new.com", "r3.com"}, {103}},
          {Op::Clear, 0, 0, {"r0.com", "r1.com", "r2.com", "new.com", "r3.com"}, {}}}},
        {"out-of-range drops change nothing",
         {{Op::Drop, -1, 2, start, {}}, {Op::Drop, 1, 9, start, {}}, {Op::Drop, 4, 0, start, {}}}},
    };
    for (const Case &tc : cases) {
        SCOPED_TRACE(tc.name);
        // A fresh container per case: no list state carries over.
        c.reset();
        h.store->rules.clear();
        addRules(1, 4);
        c = h.make({actions::profileServiceProvider.overrideWithValue(files)});
        AddedRulesModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.setProfileId(QStringLiteral("1"));
        model.attach(c.get());
        h.turn();
        ASSERT_EQ(contents(model), start);
        int n = 0;
        for (const Step &step : tc.steps) {
            SCOPED_TRACE(n++);
            switch (step.op) {
            case Op::Drop:
                model.drop(step.a, step.b);
                break;
            case Op::Toggle:
                model.toggle(QString::number(step.a));
                break;
            case Op::SelectAll:
                model.selectAll();
                break;
            case Op::Clear:
                model.clearSelection();
                break;
            case Op::DeleteSelected:
                model.deleteSelected();
                break;
            case Op::Add: {
                models::Rule fresh = rule(900, QStringLiteral("new.com"), QString());
                fresh.order.reset();
                model.put(providers::qml::toVariant(fresh).toMap());
                break;
            }
            }
            h.turn();
            EXPECT_EQ(contents(model), step.contents);
            const auto stored = h.store->rulesOf(1, models::RuleScene::added);
            expectKeysAscending(stored);
            QStringList storedContents;
            for (const auto &r : stored)
                storedContents << r.content.value_or(QString());
            EXPECT_EQ(storedContents, step.contents);
            EXPECT_EQ(model.selection(), QSet<qint64>(step.selected.cbegin(), step.selected.cend()));
            for (int row = 0; row < model.rowCount(); ++row) {
                EXPECT_EQ(model.index(row).data(AddedRulesModel::SelectedRole).toBool(),
                          model.selection().contains(model.itemAt(row).rule.id))
                    << row;
            }
        }
    }
}

// The selection is the container's item set under a key of the model's own: the
// screen and the container agree, and a second opening starts with none.
TEST_F(ListsFixture, SelectionLivesInTheContainerPerOpening)
{
    addRules(1, 3);
    AddedRulesModel first;
    AddedRulesModel second;
    QAbstractItemModelTester tester(&first, QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (AddedRulesModel *m : {&first, &second}) {
        m->setProfileId(QStringLiteral("1"));
        m->attach(c.get());
    }
    h.turn();
    ASSERT_FALSE(first.selectionKey().isEmpty());
    EXPECT_NE(first.selectionKey(), second.selectionKey());

    first.toggle(QStringLiteral("101"));
    EXPECT_EQ(c->read(pr::itemsProvider(first.selectionKey())), QSet<QString>({"101"}));
    EXPECT_EQ(second.selectedCount(), 0);
    EXPECT_TRUE(c->read(pr::itemsProvider(second.selectionKey())).isEmpty());

    // A write to the set reaches the rows.
    c->notifier(pr::itemsProvider(first.selectionKey()))->setState(QSet<QString>{"100", "102"});
    EXPECT_EQ(first.selection(), QSet<qint64>({100, 102}));
    EXPECT_TRUE(first.index(0).data(AddedRulesModel::SelectedRole).toBool());
    EXPECT_FALSE(first.index(1).data(AddedRulesModel::SelectedRole).toBool());

    // A rule deleted elsewhere leaves the set too.
    c->notifier(pr::profileAddedRulesProvider(1))->delAll(QSet<qint64>{100});
    h.turn();
    EXPECT_EQ(first.selection(), QSet<qint64>({102}));
    EXPECT_EQ(c->read(pr::itemsProvider(first.selectionKey())), QSet<QString>({"102"}));

    // Another profile's list starts with nothing selected.
    first.setProfileId(QStringLiteral("2"));
    h.turn();
    EXPECT_EQ(first.selectedCount(), 0);
    EXPECT_TRUE(c->read(pr::itemsProvider(first.selectionKey())).isEmpty());
}

TEST_F(ListsFixture, NewRuleOnTopEditedRuleStays)
{
    addRules(std::nullopt, 2);
    AddedRulesModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.attach(c.get());
    h.turn();

    models::Rule fresh = rule(500, QStringLiteral("new.com"), QString(), QStringLiteral("Proxy"));
    fresh.order.reset();
    model.put(providers::qml::toVariant(fresh).toMap());
    h.turn();
    EXPECT_EQ(contents(model), (QStringList{"new.com", "r0.com", "r1.com"}));
    // An added rule aimed at a group is drawn invalid, in the error colour.
    EXPECT_TRUE(model.index(0).data(AddedRulesModel::InvalidRole).toBool());
    EXPECT_EQ(model.index(0).data(AddedRulesModel::ToneRole).toInt(), int(TargetTone::Error));

    QVariantMap edited = model.ruleAt(2);
    edited[QStringLiteral("content")] = QStringLiteral("edited.com");
    model.put(edited);
    h.turn();
    EXPECT_EQ(contents(model), (QStringList{"new.com", "r0.com", "edited.com"}));
    expectKeysAscending(h.store->rulesOf(std::nullopt, std::nullopt));
}

TEST_F(ListsFixture, GlobalRuleSwitchesAreKeptPerProfile)
{
    addRules(std::nullopt, 2);
    GlobalRuleSwitchesModel one;
    GlobalRuleSwitchesModel two;
    QAbstractItemModelTester tester(&one, QAbstractItemModelTester::FailureReportingMode::Fatal);
    one.setProfileId(QStringLiteral("1"));
    two.setProfileId(QStringLiteral("2"));
    one.attach(c.get());
    two.attach(c.get());
    h.turn();
    ASSERT_EQ(one.rowCount(), 2);
    EXPECT_EQ(one.index(0).data(GlobalRuleSwitchesModel::TextRole).toString(), "DOMAIN,r0.com,DIRECT");
    EXPECT_TRUE(one.index(0).data(GlobalRuleSwitchesModel::EnabledRole).toBool());

    one.setEnabled(QStringLiteral("100"), false);
    h.turn();
    EXPECT_FALSE(one.index(0).data(GlobalRuleSwitchesModel::EnabledRole).toBool());
    EXPECT_TRUE(one.index(1).data(GlobalRuleSwitchesModel::EnabledRole).toBool());
    EXPECT_TRUE(two.index(0).data(GlobalRuleSwitchesModel::EnabledRole).toBool());

    one.setEnabled(QStringLiteral("100"), true);
    h.turn();
    EXPECT_TRUE(one.index(0).data(GlobalRuleSwitchesModel::EnabledRole).toBool());
}

TEST_F(ListsFixture, ModeFollowsTheProfileAndKeepsOtherData)
{
    addRules(1, 2);
    OverrideState mode;
    mode.setProfileId(QStringLiteral("1"));
    mode.attach(c.get());
    h.turn();
    EXPECT_TRUE(mode.exists());
    EXPECT_EQ(mode.overwriteType(), int(models::OverwriteType::standard));

    for (const auto type : {models::OverwriteType::custom, models::OverwriteType::custom, models::OverwriteType::script,
                            models::OverwriteType::standard}) {
        mode.setOverwriteType(int(type));
        h.turn();
        EXPECT_EQ(mode.overwriteType(), int(type));
        EXPECT_EQ(h.store->profiles[0].overwriteType, type);
    }
    // No mode's data goes with a switch.
    EXPECT_EQ(h.store->rulesOf(1, models::RuleScene::added).size(), 2);

    OverrideState gone;
    gone.setProfileId(QStringLiteral("99"));
    gone.attach(c.get());
    h.turn();
    EXPECT_FALSE(gone.exists());
    EXPECT_EQ(gone.overwriteType(), int(models::OverwriteType::standard));
    gone.setOverwriteType(int(models::OverwriteType::script));
    h.turn();
    EXPECT_EQ(h.store->profiles.size(), 2);
}

TEST_F(ListsFixture, ScriptSaveChecksTheNameBeforeWriting)
{
    ScriptsModel scripts;
    QAbstractItemModelTester tester(&scripts, QAbstractItemModelTester::FailureReportingMode::Fatal);
    scripts.attach(c.get());
    h.turn();
    EXPECT_EQ(scripts.textOf(QString()), defaultScriptText());

    // No name: asks for one, writes nothing.
    EXPECT_EQ(scripts.save(QString(), QString(), QStringLiteral("a")), 1);
    EXPECT_EQ(scripts.rowCount(), 0);

    EXPECT_EQ(scripts.save(QString(), QStringLiteral("first"), QStringLiteral("text one")), 0);
    EXPECT_EQ(scripts.save(QString(), QStringLiteral("second"), QStringLiteral("text two")), 0);
    h.turn();
    ASSERT_EQ(scripts.rowCount(), 2);
    const QString firstId = scripts.index(0).data(ScriptsModel::ScriptIdRole).toString();
    const QString secondId = scripts.index(1).data(ScriptsModel::ScriptIdRole).toString();
    EXPECT_EQ(scripts.textOf(firstId), "text one");

    // A new script under a used name: refused, nothing added.
    EXPECT_EQ(scripts.save(QString(), QStringLiteral("first"), QStringLiteral("x")), 2);
    // Renaming the second onto the first: refused, and its text is not overwritten.
    EXPECT_EQ(scripts.save(secondId, QStringLiteral("first"), QStringLiteral("overwritten")), 2);
    h.turn();
    EXPECT_EQ(scripts.rowCount(), 2);
    EXPECT_EQ(scripts.textOf(secondId), "text two");
    EXPECT_EQ(scripts.nameError(QStringLiteral("first"), QStringLiteral("second")), "Current Name already exists");
    EXPECT_EQ(scripts.nameError(QStringLiteral("second"), QStringLiteral("second")), "");

    // Saved under its own name: replaced in place, text written.
    EXPECT_EQ(scripts.save(secondId, QStringLiteral("second"), QStringLiteral("new text")), 0);
    h.turn();
    EXPECT_EQ(scripts.index(1).data(ScriptsModel::LabelRole).toString(), "second");
    EXPECT_EQ(scripts.textOf(secondId), "new text");
    // Renamed to a free name: the same record and file under the new label, nothing added.
    EXPECT_EQ(scripts.save(secondId, QStringLiteral("third"), QStringLiteral("renamed text")), 0);
    h.turn();
    ASSERT_EQ(scripts.rowCount(), 2);
    EXPECT_EQ(scripts.index(1).data(ScriptsModel::ScriptIdRole).toString(), secondId);
    EXPECT_EQ(scripts.index(1).data(ScriptsModel::LabelRole).toString(), "third");
    EXPECT_EQ(scripts.textOf(secondId), "renamed text");
    EXPECT_EQ(scripts.nameError(QStringLiteral("second"), QString()), "");

    // Selection is single and toggles; deleting removes the row and the file.
    scripts.tap(secondId);
    EXPECT_EQ(scripts.chosenId(), secondId);
    EXPECT_EQ(scripts.chosenLabel(), "third");
    scripts.tap(firstId);
    EXPECT_EQ(scripts.chosenId(), firstId);
    scripts.tap(firstId);
    EXPECT_EQ(scripts.chosenId(), QString());
    scripts.tap(firstId);
    const QString path = paths.getScriptPath(firstId);
    ASSERT_TRUE(QFile::exists(path));
    scripts.remove(firstId);
    h.turn();
    EXPECT_EQ(scripts.chosenId(), QString());
    EXPECT_EQ(scripts.rowCount(), 1);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ListsFixture, ProfileScriptChoiceToggles)
{
    models::Script s;
    s.id = 9;
    s.label = QStringLiteral("nine");
    s.lastUpdateTime = QDateTime::currentDateTime();
    h.store->scripts = {s};
    ScriptsModel scripts;
    scripts.setProfileId(QStringLiteral("1"));
    scripts.attach(c.get());
    h.turn();
    ASSERT_EQ(scripts.rowCount(), 1);
    EXPECT_FALSE(scripts.index(0).data(ScriptsModel::ChosenRole).toBool());
    scripts.tap(QStringLiteral("9"));
    h.turn();
    EXPECT_EQ(h.store->profiles[0].scriptId, 9);
    EXPECT_TRUE(scripts.index(0).data(ScriptsModel::ChosenRole).toBool());
    scripts.tap(QStringLiteral("9"));
    h.turn();
    EXPECT_EQ(h.store->profiles[0].scriptId, std::nullopt);
    EXPECT_FALSE(scripts.index(0).data(ScriptsModel::ChosenRole).toBool());
}

} // namespace
} // namespace quorvel::overrides
