// The input pages' model: the selection lives in the selection store under the page's
// own key and goes away with the page; the item rules as a table; every edit under Qt's
// model checker, with the exact signals a list view gets.
#include "model_signal_recorder.h"
#include "widgets/inputs/input_items_model.h"
#include "widgets/inputs/selection_store.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

#include <functional>

using namespace quorvel;
using quorvel::widgets::InputItemsModel;
using quorvel::widgets::MemorySelectionStore;
using quorvel::widgets::SelectionStore;

namespace {

// A store of the test's own for the pages made while it lives.
struct StoreScope {
    std::shared_ptr<MemorySelectionStore> store = std::make_shared<MemorySelectionStore>();
    StoreScope() { SelectionStore::setCurrent(store); }
    ~StoreScope() { SelectionStore::setCurrent(nullptr); }
};

} // namespace

TEST(InputItemsModel, SelectionIsThePagesMemberOfTheStore)
{
    StoreScope scope;
    QString key;
    {
        InputItemsModel model;
        model.setItems({QStringLiteral("a"), QStringLiteral("b")});
        key = model.selectionKey();
        EXPECT_FALSE(key.isEmpty());
        model.toggle(1);
        EXPECT_EQ(scope.store->read(key), QSet<QString>{QStringLiteral("b")});
        // A change from outside (another watcher of the same member) reaches the page.
        scope.store->write(key, {QStringLiteral("a")});
        EXPECT_TRUE(model.isSelected(0));
        EXPECT_FALSE(model.isSelected(1));
        EXPECT_EQ(model.selectedCount(), 1);
        InputItemsModel other;
        EXPECT_NE(other.selectionKey(), key);
        EXPECT_TRUE(scope.store->read(other.selectionKey()).isEmpty());
    }
    // The page is gone: nothing keeps its member.
    EXPECT_TRUE(scope.store->read(key).isEmpty());
}

TEST(InputItemsModel, PagesKeepTheStoreTheyStartedWith)
{
    StoreScope first;
    InputItemsModel model;
    model.setItems({QStringLiteral("a")});
    first.store->write(model.selectionKey(), {QStringLiteral("a")});
    StoreScope second;
    EXPECT_TRUE(model.isSelected(0));
    model.toggle(0);
    EXPECT_TRUE(first.store->read(model.selectionKey()).isEmpty());
    EXPECT_FALSE(model.selecting());
}

struct MoveCase {
    int from, to;
    QStringList want;
};

class InputItemsMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(InputItemsMove, ToIsCountedBeforeTheRemoval)
{
    StoreScope scope;
    InputItemsModel model;
    model.setItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    model.move(GetParam().from, GetParam().to);
    EXPECT_EQ(model.items(), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(Cases, InputItemsMove,
                         ::testing::Values(MoveCase{0, 3, {"b", "c", "a"}}, MoveCase{0, 2, {"b", "a", "c"}},
                                           MoveCase{2, 0, {"c", "a", "b"}}, MoveCase{1, 1, {"a", "b", "c"}},
                                           MoveCase{1, 2, {"a", "b", "c"}}, MoveCase{5, 0, {"a", "b", "c"}}));

TEST(InputItemsModel, ChangedComparesTextsByContentAndEntriesAsObjects)
{
    StoreScope scope;
    InputItemsModel list;
    list.setItems({QStringLiteral("a"), QStringLiteral("b")});
    list.edit(QStringLiteral("a"), QStringLiteral("a"));
    EXPECT_FALSE(list.isChanged());
    list.move(0, 2);
    EXPECT_TRUE(list.isChanged());
    list.move(0, 2);
    EXPECT_FALSE(list.isChanged());

    InputItemsModel map;
    map.setMapMode(true);
    map.setEntries({QVariantMap{{"key", "k"}, {"value", "v"}}});
    EXPECT_FALSE(map.isChanged());
    map.edit(QStringLiteral("k"), QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_TRUE(map.isChanged());
    map.reset();
    EXPECT_FALSE(map.isChanged());
    // The caller's list, the copy at opening and later sets stay apart.
    list.setItems({QStringLiteral("z")});
    EXPECT_TRUE(list.isChanged());
}

TEST(InputItemsModel, UniqueCheckAndDuplicatesGiven)
{
    StoreScope scope;
    InputItemsModel list;
    // A given list with the same text twice keeps both rows.
    list.setItems({QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.uniqueError(QStringLiteral("b")), QStringLiteral("Current Value already exists"));
    EXPECT_TRUE(list.uniqueError(QStringLiteral("b"), QStringLiteral("b"), true).isEmpty());
    EXPECT_TRUE(list.uniqueError(QStringLiteral("c")).isEmpty());
    list.toggle(0);
    list.deleteSelected();
    EXPECT_EQ(list.items(), QStringList{QStringLiteral("b")});

    InputItemsModel map;
    map.setMapMode(true);
    map.setEntries(QVariantList{QVariant(QVariantList{"k", "v"})});
    EXPECT_EQ(map.uniqueError(QStringLiteral("k")), QStringLiteral("Current Key already exists"));
    EXPECT_EQ(map.result().toList().value(0).toMap().value("value").toString(), QStringLiteral("v"));
}

namespace {

struct EditCase {
    const char *name;
    std::function<void(InputItemsModel &)> edit;
    QStringList signalsSeen;
    QStringList items;
};

class InputItemsEdits : public ::testing::TestWithParam<EditCase> {};

QStringList positions(const InputItemsModel &model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.index(row).data(InputItemsModel::PositionRole).toString();
    return out;
}

} // namespace

// The page's own edits reach a view as the rows they touch, and a row whose place in the
// list's look changes (first, last, single) hears of it; a list given as a whole resets.
TEST_P(InputItemsEdits, SignalsRowsAndPlaces)
{
    StoreScope scope;
    InputItemsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    quorvel::testing::ModelSignalRecorder recorder(model);
    GetParam().edit(model);
    EXPECT_EQ(recorder.log, GetParam().signalsSeen);
    EXPECT_EQ(model.items(), GetParam().items);
    QStringList want;
    for (int row = 0; row < GetParam().items.size(); ++row) {
        const int n = int(GetParam().items.size());
        want << (n == 1 ? "single" : row == 0 ? "start" : row == n - 1 ? "end" : "middle");
    }
    EXPECT_EQ(positions(model), want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputItemsEdits,
    ::testing::Values(
        EditCase{"Add", [](InputItemsModel &m) { m.add(QStringLiteral("d")); },
                 {"chg 2-2 position", "ins 3-3"}, {"a", "b", "c", "d"}},
        EditCase{"EditIsAnotherRow", [](InputItemsModel &m) { m.edit(QStringLiteral("b"), QStringLiteral("x")); },
                 {"rem 1-1", "ins 1-1"}, {"a", "x", "c"}},
        EditCase{"MoveFirstToEnd", [](InputItemsModel &m) { m.move(0, 3); },
                 {"mov 0->3", "chg 0-2 position"}, {"b", "c", "a"}},
        EditCase{"MoveNowhere", [](InputItemsModel &m) { m.move(1, 2); }, {}, {"a", "b", "c"}},
        EditCase{"DeleteSelected",
                 [](InputItemsModel &m) {
                     m.toggle(0);
                     m.toggle(2);
                     m.deleteSelected();
                 },
                 {"chg 0-2 selected", "chg 0-2 selected", "rem 2-2", "rem 0-0", "chg 0-0 position",
                  "chg 0-0 selected"},
                 {"b"}},
        EditCase{"ResetAfterEdits",
                 [](InputItemsModel &m) {
                     m.add(QStringLiteral("d"));
                     m.move(3, 0);
                     m.reset();
                 },
                 {"chg 2-2 position", "ins 3-3", "mov 3->0", "chg 0-1 position", "chg 3-3 position", "rem 0-0",
                  "chg 0-0 position"},
                 {"a", "b", "c"}},
        EditCase{"ANewListResets", [](InputItemsModel &m) { m.setItems({QStringLiteral("z")}); }, {"reset"},
                 {"z"}}),
    [](const auto &info) { return std::string(info.param.name); });
