#include "models/value_support.h"

#include <gtest/gtest.h>

using quorvel::models::OrderedMap;

namespace {

// Maps cross from a plain search to a hash index as they grow; every operation must
// give the same answers on both sides of that line and after removals across it.
class OrderedMapSizes : public ::testing::TestWithParam<int>
{
};

TEST_P(OrderedMapSizes, LookupsReplacementsAndRemovalsKeepOrderAndValues)
{
    const int count = GetParam();
    OrderedMap<QString, int> map;
    for (int i = 0; i < count; ++i)
        map.insert(QStringLiteral("k%1").arg(i), i);

    // Replacing keeps the key's position.
    map.insert(QStringLiteral("k0"), 100);
    ASSERT_EQ(map.size(), count);
    EXPECT_EQ(map.entries().first().first, QStringLiteral("k0"));
    EXPECT_EQ(*map.find(QStringLiteral("k0")), 100);
    EXPECT_EQ(map.find(QStringLiteral("missing")), nullptr);

    // Remove every other key; the rest keep their values and their order.
    for (int i = 0; i < count; i += 2)
        EXPECT_TRUE(map.remove(QStringLiteral("k%1").arg(i)));
    EXPECT_FALSE(map.remove(QStringLiteral("k0")));
    for (int i = 0; i < count; ++i) {
        const auto value = map.value(QStringLiteral("k%1").arg(i));
        if (i % 2 == 0)
            EXPECT_FALSE(value.has_value()) << i;
        else
            EXPECT_EQ(value, i) << i;
    }
    int previous = -1;
    for (const auto &[key, value] : map) {
        EXPECT_GT(value, previous);
        previous = value;
    }

    // A key added after removals is found and comes last.
    map.insert(QStringLiteral("late"), 7);
    EXPECT_EQ(map.value(QStringLiteral("late")), 7);
    EXPECT_EQ(map.entries().last().first, QStringLiteral("late"));
}

TEST_P(OrderedMapSizes, EqualityIgnoresOrder)
{
    const int count = GetParam();
    OrderedMap<QString, int> forward;
    OrderedMap<QString, int> backward;
    for (int i = 0; i < count; ++i)
        forward.insert(QStringLiteral("k%1").arg(i), i);
    for (int i = count - 1; i >= 0; --i)
        backward.insert(QStringLiteral("k%1").arg(i), i);
    EXPECT_EQ(forward, backward);
    backward.insert(QStringLiteral("k0"), -1);
    EXPECT_NE(forward, backward);
}

INSTANTIATE_TEST_SUITE_P(Sizes, OrderedMapSizes, ::testing::Values(3, 15, 16, 17, 40));

} // namespace
