// The input pages' model: the selection lives in the application state's itemsProvider
// under the page's own key and goes away with the page; the item rules as a table.
#include "providers/view_providers.h"
#include "widgets/inputs/input_items_model.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace quorvel;
using quorvel::widgets::InputItemsModel;

namespace {

struct ContainerScope {
    state::Container container;
    ContainerScope() { InputItemsModel::setContainer(&container); }
    ~ContainerScope() { InputItemsModel::setContainer(nullptr); }
};

} // namespace

TEST(InputItemsModel, SelectionIsThePagesItemsProviderMember)
{
    ContainerScope scope;
    QString key;
    {
        InputItemsModel model;
        model.setItems({QStringLiteral("a"), QStringLiteral("b")});
        key = model.selectionKey();
        EXPECT_FALSE(key.isEmpty());
        model.toggle(1);
        EXPECT_EQ(scope.container.read(providers::itemsProvider(key)), QSet<QString>{QStringLiteral("b")});
        // A change from outside (another watcher of the same member) reaches the page.
        scope.container.notifier(providers::itemsProvider(key))->setState({QStringLiteral("a")});
        EXPECT_TRUE(model.isSelected(0));
        EXPECT_FALSE(model.isSelected(1));
        InputItemsModel other;
        EXPECT_NE(other.selectionKey(), key);
    }
    // The page is gone: nothing keeps its member, which is disposed on the next turn.
    QCoreApplication::processEvents();
    scope.container.collectGarbage();
    EXPECT_EQ(scope.container.observerCount(providers::itemsProvider(key)), 0);
}

struct MoveCase {
    int from, to;
    QStringList want;
};

class InputItemsMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(InputItemsMove, ToIsCountedBeforeTheRemoval)
{
    ContainerScope scope;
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
    ContainerScope scope;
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
    ContainerScope scope;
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
