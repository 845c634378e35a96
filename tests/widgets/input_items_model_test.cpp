// The input pages' model: the selection lives in the selection store under the page's
// own key and goes away with the page; the item rules as a table.
#include "widgets/inputs/input_items_model.h"
#include "widgets/inputs/selection_store.h"

#include <gtest/gtest.h>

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
