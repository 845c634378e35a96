// The keyed list model and the search proxy, driven under Qt's model checker:
// each case applies one new list and compares the exact signals views get.
#include "model_signal_recorder.h"
#include "models/keyed_list_model.h"
#include "models/search_filter_model.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <memory>

namespace {

using quorvel::models::KeyedListModel;
using quorvel::models::SearchFilterModel;

struct Proxy {
    QString name;
    QString group;
    int delay = 0;
    bool operator==(const Proxy &) const = default;
};

class ProxyModel : public KeyedListModel<Proxy>
{
public:
    enum Roles { NameRole = Qt::UserRole + 1, GroupRole, DelayRole };
    QHash<int, QByteArray> roleNames() const override
    {
        return {{NameRole, "name"}, {GroupRole, "group"}, {DelayRole, "delay"}};
    }

protected:
    QString keyOf(const Proxy &p) const override { return p.name; }
    QVariant roleData(const Proxy &p, int role) const override
    {
        switch (role) {
        case NameRole: return p.name;
        case GroupRole: return p.group;
        case DelayRole: return p.delay;
        default: return {};
        }
    }
};

// "b:5:g" is proxy b with delay 5 in group g; missing parts default.
QList<Proxy> rows(const QStringList &shorthand)
{
    QList<Proxy> out;
    for (const QString &s : shorthand) {
        const QStringList p = s.split(u':');
        out.append({p[0], p.size() > 2 ? p[2] : QString(), p.size() > 1 ? p[1].toInt() : 0});
    }
    return out;
}

using Recorder = quorvel::testing::ModelSignalRecorder;

struct Fixture {
    ProxyModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    Recorder recorder{model};
};

struct Case {
    const char *name;
    QStringList before;
    QStringList after;
    QStringList signalsSeen;
    QStringList result; // empty: the same as `after`
};

class KeyedListModelApply : public ::testing::TestWithParam<Case>
{
};

TEST_P(KeyedListModelApply, SignalsAndRows)
{
    const Case &c = GetParam();
    Fixture f;
    f.model.setItems(rows(c.before));
    f.recorder.log.clear();
    f.model.setItems(rows(c.after));
    EXPECT_EQ(f.recorder.log, c.signalsSeen);
    EXPECT_EQ(f.model.items(), rows(c.result.isEmpty() ? c.after : c.result));
    EXPECT_EQ(f.model.count(), f.model.items().size());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeyedListModelApply,
    ::testing::Values(
        Case{"InsertInTheMiddle", {"a", "b", "c"}, {"a", "x", "b", "c"}, {"ins 1-1"}, {}},
        Case{"Append", {"a", "b"}, {"a", "b", "c", "d"}, {"ins 2-3"}, {}},
        Case{"RemoveARun", {"a", "b", "c", "d"}, {"a", "d"}, {"rem 1-2"}, {}},
        Case{"RemoveScattered", {"a", "b", "c", "d", "e"}, {"b", "d"}, {"rem 4-4", "rem 2-2", "rem 0-0"}, {}},
        Case{"MoveLastToFront", {"a", "b", "c", "d"}, {"d", "a", "b", "c"}, {"mov 3->0"}, {}},
        Case{"MoveFirstToEnd", {"a", "b", "c", "d"}, {"b", "c", "d", "a"}, {"mov 0->4"}, {}},
        Case{"OneRoleOfOneRow", {"a", "b:1", "c"}, {"a", "b:2", "c"}, {"chg 1-1 delay"}, {}},
        Case{"TwoRolesOfOneRow", {"a", "b:1", "c"}, {"a", "b:2:g", "c"}, {"chg 1-1 group,delay"}, {}},
        Case{"NeighboursWithTheSameRolesInOneSignal", {"a:1", "b:1", "c:1"}, {"a:2", "b:2", "c:1:g"},
             {"chg 0-1 delay", "chg 2-2 group"}, {}},
        Case{"NothingChanged", {"a", "b"}, {"a", "b"}, {}, {}},
        Case{"MixedBatch", {"a", "b", "c", "d", "e"}, {"e", "b:3", "x", "d", "y"},
             {"rem 2-2", "rem 0-0", "mov 2->0", "chg 1-1 delay", "ins 2-2", "ins 4-4"}, {}},
        Case{"EmptyToFull", {}, {"a", "b", "c"}, {"ins 0-2"}, {}},
        Case{"FullToEmpty", {"a", "b", "c"}, {}, {"rem 0-2"}, {}},
        Case{"DuplicateKeysKeepTheFirst", {}, {"a:1", "b", "a:2"}, {"ins 0-1"}, {"a:1", "b"}},
        Case{"DuplicateOfAKeptRow", {"a:1", "b"}, {"b", "a:2", "a:3"}, {"mov 0->2", "chg 1-1 delay"}, {"b", "a:2"}}),
    [](const auto &info) { return std::string(info.param.name); });

QStringList numbered(int n, bool reversed)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QStringLiteral("p%1").arg(reversed ? n - 1 - i : i);
    return out;
}

TEST(KeyedListModel, ManyMovesBecomeOneLayoutChangeThatKeepsPersistentIndexes)
{
    Fixture f;
    f.model.setItems(rows(numbered(40, false)));
    const QPersistentModelIndex first = f.model.index(0);
    f.recorder.log.clear();
    f.model.setItems(rows(numbered(40, true)));
    EXPECT_EQ(f.recorder.log, QStringList{"layout"});
    EXPECT_EQ(f.model.items(), rows(numbered(40, true)));
    EXPECT_EQ(first.row(), 39);
    EXPECT_EQ(first.data(ProxyModel::NameRole), "p0");
}

TEST(KeyedListModel, DuplicatesAreCounted)
{
    Fixture f;
    f.model.setItems(rows({"a", "a", "b", "a"}));
    EXPECT_EQ(f.model.droppedDuplicates(), 2);
    f.model.setItems(rows({"a", "b"}));
    EXPECT_EQ(f.model.droppedDuplicates(), 0);
}

// Random edits, checked only for the end state and the model checker's rules.
TEST(KeyedListModel, RandomSequencesEndAtTheNewList)
{
    Fixture f;
    QRandomGenerator random(41);
    for (int round = 0; round < 300; ++round) {
        QStringList next;
        const int n = int(random.bounded(0, 60));
        for (int i = 0; i < n; ++i)
            next << QStringLiteral("k%1:%2").arg(random.bounded(0, 80)).arg(random.bounded(0, 3));
        f.model.setItems(rows(next));
        QList<Proxy> expected;
        QSet<QString> seen;
        for (const Proxy &p : rows(next)) {
            if (!seen.contains(p.name)) {
                seen.insert(p.name);
                expected.append(p);
            }
        }
        ASSERT_EQ(f.model.items(), expected) << "round " << round;
        ASSERT_FALSE(f.recorder.log.contains("reset"));
    }
}

// A view may read the rows back from inside any signal: what it reads must be
// the rows of that moment, and its reads must not disturb the rest of the change.
TEST(KeyedListModel, ViewsReadingBackDuringAChangeSeeTheRowsOfThatMoment)
{
    Fixture f;
    int checked = 0;
    const auto readBack = [&f, &checked] {
        const QList<Proxy> &all = f.model.items();
        ASSERT_EQ(all.size(), f.model.rowCount());
        for (int row = 0; row < f.model.rowCount(); ++row) {
            ASSERT_EQ(f.model.index(row).data(ProxyModel::NameRole).toString(), all[row].name);
            ASSERT_EQ(f.model.itemAt(row).name, all[row].name);
            ASSERT_EQ(f.model.rowOfKey(all[row].name), row);
        }
        ++checked;
    };
    for (auto sig : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        QObject::connect(&f.model, sig, readBack);
    QObject::connect(&f.model, &QAbstractItemModel::rowsMoved, readBack);
    QObject::connect(&f.model, &QAbstractItemModel::dataChanged, readBack);
    const QList<QStringList> lists{
        {"a", "b", "c", "d", "e", "f", "g"},
        {"x", "b", "c:1", "y", "e", "z", "g:1"},
        {"g:2", "b", "w", "e", "x"},
        {"a", "b", "c", "d", "e", "f", "g"},
    };
    for (const QStringList &list : lists) {
        f.model.setItems(rows(list));
        ASSERT_EQ(f.model.items(), rows(list));
        for (int row = 0; row < list.size(); ++row) {
            EXPECT_EQ(f.model.rowOfKey(f.model.itemAt(row).name), row);
        }
    }
    EXPECT_GT(checked, 10);
}

TEST(KeyedListModel, OneValueOfTenThousandRowsIsOneSignalForThatRowAndRole)
{
    Fixture f;
    QStringList shorthand = numbered(10000, false);
    f.model.setItems(rows(shorthand));
    f.recorder.log.clear();
    shorthand[5000] = QStringLiteral("p5000:120");
    f.model.setItems(rows(shorthand));
    EXPECT_EQ(f.recorder.log, QStringList{"chg 5000-5000 delay"});

    f.recorder.log.clear();
    EXPECT_TRUE(f.model.updateItem({"p7", {}, 80}));
    EXPECT_EQ(f.recorder.log, QStringList{"chg 7-7 delay"});
    EXPECT_FALSE(f.model.updateItem({"nobody", {}, 1}));
    EXPECT_EQ(f.model.rowOfKey("p9999"), 9999);
}

TEST(KeyedListModel, ResetOnlyWhenAsked)
{
    Fixture f;
    f.model.setItems(rows({"a", "b"}));
    f.recorder.log.clear();
    f.model.resetItems(rows({"c", "c", "d"}));
    EXPECT_EQ(f.recorder.log, QStringList{"reset"});
    EXPECT_EQ(f.model.items(), rows({"c", "d"}));
    EXPECT_EQ(f.model.rowOfKey("d"), 1);
}

TEST(KeyedListModel, CountChangesOnlyWithTheNumberOfRows)
{
    Fixture f;
    int heard = 0;
    QObject::connect(&f.model, &ProxyModel::countChanged, [&heard] { ++heard; });
    f.model.setItems(rows({"a", "b"}));
    f.model.setItems(rows({"b", "a:4"}));
    f.model.setItems(rows({"b"}));
    EXPECT_EQ(heard, 2);
}

struct SearchFixture {
    ProxyModel source;
    SearchFilterModel search;
    QAbstractItemModelTester tester{&search, QAbstractItemModelTester::FailureReportingMode::Fatal};
    SearchFixture()
    {
        source.setItems(rows({"Tokyo-1:30:asia", "Paris:80:europe", "tokyo-2:10:asia", "Oslo:50:europe"}));
        search.setSource(&source);
    }
    QStringList names() const
    {
        QStringList out;
        for (int i = 0; i < search.rowCount(); ++i)
            out << search.index(i, 0).data(ProxyModel::NameRole).toString();
        return out;
    }
};

TEST(SearchFilterModel, SearchesTheChosenRolesIgnoringCase)
{
    struct Row {
        QString text;
        QStringList roles;
        QStringList names;
    };
    const QList<Row> table{
        {"", {}, {"Tokyo-1", "Paris", "tokyo-2", "Oslo"}},
        {"TOKYO", {"name"}, {"Tokyo-1", "tokyo-2"}},
        {"europe", {"name"}, {}},
        {"europe", {"group"}, {"Paris", "Oslo"}},
        {"europe", {}, {"Paris", "Oslo"}},
        {"o", {"name", "group"}, {"Tokyo-1", "Paris", "tokyo-2", "Oslo"}},
        {"x", {"nosuchrole"}, {}},
    };
    for (const Row &r : table) {
        SearchFixture f;
        f.search.setSearchRoles(r.roles);
        f.search.setSearchText(r.text);
        EXPECT_EQ(f.names(), r.names) << r.text.toStdString();
        EXPECT_EQ(f.search.count(), r.names.size());
    }
}

TEST(SearchFilterModel, SortsByARoleAndFollowsSourceChanges)
{
    SearchFixture f;
    f.search.setSortRoleName(QStringLiteral("delay"));
    EXPECT_EQ(f.names(), (QStringList{"tokyo-2", "Tokyo-1", "Oslo", "Paris"}));
    f.search.setSortOrder(Qt::DescendingOrder);
    EXPECT_EQ(f.names(), (QStringList{"Paris", "Oslo", "Tokyo-1", "tokyo-2"}));
    f.search.setSearchRoles({QStringLiteral("group")});
    f.search.setSearchText(QStringLiteral("asia"));
    EXPECT_EQ(f.names(), (QStringList{"Tokyo-1", "tokyo-2"}));
    // A delay result re-sorts; a new row that matches shows up.
    f.source.setItems(rows({"Tokyo-1:5:asia", "Paris:80:europe", "tokyo-2:10:asia", "Oslo:50:europe", "Seoul:60:asia"}));
    EXPECT_EQ(f.names(), (QStringList{"Seoul", "tokyo-2", "Tokyo-1"}));
    EXPECT_EQ(f.search.sourceRow(0), 4);
    f.search.setSortRoleName({});
    EXPECT_EQ(f.names(), (QStringList{"Tokyo-1", "tokyo-2", "Seoul"}));
}

} // namespace
