// The proxies page's rules as tables: card and header heights, scroll targets,
// delay texts and colours, node-metadata chips, the list layout's arithmetic,
// the column counts and the sort orders the groups arrive in.
#include "views/proxies/proxies_rules.h"

#include "core/bridge/background_tasks.h"
#include "panel/records.h"
#include "providers/derived_state.h"

#include <gtest/gtest.h>

namespace quorvel::proxies {
namespace {

using models::ProxyCardType;

constexpr LineHeights kLines{20, 16, 16, 24}; // bodyMedium, bodySmall, labelSmall, titleMedium

TEST(ProxiesRules, CardHeightsFollowTheOneLineHeights)
{
    const int base = 2 * 20 + 16 + 16 + 16 + 16; // 104
    struct Case {
        ProxyCardType type;
        int height;
    };
    for (const auto &tc : {Case{ProxyCardType::expand, base + 16 + 10}, Case{ProxyCardType::shrink, base + 16 + 6},
                           Case{ProxyCardType::min, base - 20 + 4}}) {
        SCOPED_TRACE(int(tc.type));
        EXPECT_EQ(itemHeight(tc.type, kLines), tc.height);
    }
    // min is shorter than shrink by B + L + 2, shrink shorter than expand by 4.
    EXPECT_EQ(itemHeight(ProxyCardType::shrink, kLines) - itemHeight(ProxyCardType::min, kLines), 20 + 16 + 2);
    EXPECT_EQ(itemHeight(ProxyCardType::expand, kLines) - itemHeight(ProxyCardType::shrink, kLines), 4);
    EXPECT_EQ(listHeaderHeight(kLines), 24 + 20 + 4 + 20 + 2);
}

TEST(ProxiesRules, SelectedRowOffsetAndGridTarget)
{
    struct Case {
        int index;
        int columns;
        double offset;
    };
    const int h = 100;
    for (const auto &tc : {Case{-1, 3, -8}, Case{0, 3, -8}, Case{2, 3, -8}, Case{3, 3, 100}, Case{7, 3, 2 * h + 8},
                           Case{7, 0, 7 * h + 6 * 8}}) {
        SCOPED_TRACE(::testing::Message() << tc.index << " in " << tc.columns);
        EXPECT_EQ(scrollToSelectedOffset(tc.index, tc.columns, h), tc.offset);
    }
    EXPECT_EQ(gridScrollTarget(-8, 0), std::nullopt) << "a grid that fits does not move";
    EXPECT_EQ(gridScrollTarget(-8, 500), 8.0) << "the first row scrolls to 8";
    EXPECT_EQ(gridScrollTarget(2 * h + 8, 150), 150.0) << "clamped to the maximum extent";
    EXPECT_EQ(pageStorageKey(std::nullopt, "G"), "null_proxiesTabList_G");
    EXPECT_EQ(pageStorageKey(42, "节点选择"), "42_proxiesTabList_节点选择");
}

TEST(ProxiesRules, DelayStatesTextsAndColours)
{
    struct Case {
        std::optional<qint64> value;
        DelayLevel level;
        const char *text;
        QRgb colour;
    };
    for (const auto &tc : {Case{std::nullopt, DelayLevel::untested, "", 0xFF2F8AF7},
                           Case{0, DelayLevel::testing, "", 0xFF2F8AF7},
                           Case{-1, DelayLevel::timeout, "Timeout", 0xFFF44336},
                           Case{1, DelayLevel::fast, "1 ms", 0xFF4CAF50},
                           Case{599, DelayLevel::fast, "599 ms", 0xFF4CAF50},
                           Case{600, DelayLevel::slow, "600 ms", 0xFFC57F0A},
                           Case{5000, DelayLevel::slow, "5000 ms", 0xFFC57F0A}}) {
        SCOPED_TRACE(tc.value.value_or(-999));
        EXPECT_EQ(delayLevel(tc.value), tc.level);
        EXPECT_EQ(delayText(tc.value, "Timeout"), QString::fromUtf8(tc.text));
        EXPECT_EQ(delayColor(tc.level).rgba(), tc.colour);
    }
}

TEST(ProxiesRules, RateTexts)
{
    struct Case {
        std::optional<double> rate;
        std::optional<QString> text;
    };
    for (const auto &tc : {Case{std::nullopt, std::nullopt}, Case{0.0, std::nullopt}, Case{-1.0, std::nullopt},
                           Case{1.0, "x1"}, Case{2.0, "x2"}, Case{1.5, "x1.5"}, Case{0.25, "x0.25"},
                           Case{1.234, "x1.23"}, Case{10.0, "x10"}}) {
        SCOPED_TRACE(tc.rate.value_or(-99));
        EXPECT_EQ(formatRate(tc.rate), tc.text);
    }
}

QString chipsText(const QList<MetaChip> &chips)
{
    QStringList out;
    for (const auto &c : chips)
        out << c.label + QLatin1Char(':') + chipTypeText(c.type).section(QLatin1Char('.'), 1);
    return out.join(QLatin1Char(' '));
}

TEST(ProxiesRules, ChipsAndRateReadOutOfNames)
{
    struct Case {
        const char *name;
        const char *chips;
        std::optional<QString> rate;
    };
    for (const auto &tc : {
             Case{"🇭🇰 HK 01 2x Netflix", "HK:region Netflix:media", "2x"},
             Case{"Hong Kong 02", "HK:region", std::nullopt},
             Case{"Tokyo 03 OpenAI youtube", "ChatGPT:ai YouTube:media", std::nullopt},
             Case{"US-NF-IP", "US:region Netflix:media", std::nullopt},
             Case{"Skytree", "YouTube:media", std::nullopt},
             Case{"nft node", "", std::nullopt},
             Case{"剩余流量：10 GB", "GB:region", std::nullopt},
             Case{"[JP] 1.5 X Disney D+ GPT TikTok", "JP:region Disney+:media ChatGPT:ai TikTok:media", "1.5X"},
             Case{"日本 东京 tiktok disney chatgpt", "JP:region Disney+:media ChatGPT:ai TikTok:media", std::nullopt},
             Case{"台湾 a2x", "TW:region", std::nullopt},
             Case{"Singapore (SG) 3x", "SG:region", "3x"},
         }) {
        SCOPED_TRACE(tc.name);
        const ProxyMeta meta = metaFromName(QString::fromUtf8(tc.name));
        EXPECT_EQ(chipsText(meta.chips), QString::fromUtf8(tc.chips));
        EXPECT_EQ(meta.rate, tc.rate);
    }
}

TEST(ProxiesRules, ChipLineShowsThreeThenACount)
{
    panel::QuorvelNodeMeta node;
    node.name = "n";
    node.rate = 1.0;
    node.tags = {"a", "b", "c", "d", "e", "f"};
    const ProxyMeta meta = metaFromNodeMeta(node);
    EXPECT_EQ(meta.rate, "x1");
    EXPECT_EQ(chipsText(meta.chips), "a:tag b:tag c:tag d:tag");
    EXPECT_EQ(chipsText(shownChips(meta.chips)), "a:tag b:tag c:tag +1:more");
    EXPECT_EQ(chipsText(shownChips(meta.chips.mid(0, 3))), "a:tag b:tag c:tag");
    EXPECT_TRUE(shownChips({}).isEmpty());
    struct Colour {
        ChipType type;
        QRgb rgb;
    };
    for (const auto &tc : {Colour{ChipType::ai, 0xFF7B61D1}, Colour{ChipType::more, 0xFF536076},
                           Colour{ChipType::region, 0xFF2F6FD6}, Colour{ChipType::media, 0xFF2F6FD6},
                           Colour{ChipType::tag, 0xFF2F6FD6}}) {
        EXPECT_EQ(chipColor(tc.type).rgba(), tc.rgb) << chipTypeText(tc.type).toStdString();
    }
}

panel::QuorvelNodeMeta node(const QString &name, std::optional<double> rate, QStringList tags)
{
    panel::QuorvelNodeMeta n;
    n.name = name;
    n.rate = rate;
    n.tags = std::move(tags);
    return n;
}

TEST(ProxiesRules, CardsFindTheirNodeByNameKeyOrSubstring)
{
    panel::QuorvelNodeMetaMap map;
    for (const auto &n : {node("香港 01", 2, {"HK"}), node("Japan Tokyo Premium", 1.5, {"JP"}),
                          node("Japan Tokyo", std::nullopt, {"JP2"}), node("ab", 3, {"short"})}) {
        map.insert(n.name, n);
        map.insert(panel::quorvelNodeMetaKey(n.name), n);
    }
    struct Case {
        const char *proxy;
        const char *node; // "" for none
    };
    for (const auto &tc : {Case{"香港 01", "香港 01"}, Case{"【香港】01", "香港 01"},
                           Case{"Tokyo", "Japan Tokyo Premium"}, Case{"剩余流量 香港 01", ""},
                           Case{"ab", "ab"}, Case{"xab", ""}, Case{"Korea", ""}}) {
        SCOPED_TRACE(tc.proxy);
        const auto *found = findNodeMeta(map, QString::fromUtf8(tc.proxy));
        EXPECT_EQ(found ? found->name : QString(), QString::fromUtf8(tc.node));
    }
    EXPECT_EQ(findNodeMeta(panel::QuorvelNodeMetaMap{}, "香港 01"), nullptr);
    // A matched node gives its own rate even when the name holds one.
    EXPECT_EQ(proxyMeta(map, "香港 01 5x").rate, "x2");
    EXPECT_EQ(proxyMeta(panel::QuorvelNodeMetaMap{}, "香港 01 5x").rate, "5x");
}

TEST(ProxiesRules, ListLayoutItemsHeightsAndHeaderOffsets)
{
    const double H = 70, h = 100;
    // A folded, B unfolded with 5 proxies in 2 columns.
    const ListLayout layout = buildListLayout({3, 5}, {false, true}, 2, h, H);
    QList<ListItemKind> kinds;
    for (const auto &item : layout.items)
        kinds << item.kind;
    using K = ListItemKind;
    EXPECT_EQ(kinds, (QList<K>{K::header, K::spacer, K::header, K::spacer, K::row, K::spacer, K::row, K::spacer,
                               K::row, K::spacer}));
    EXPECT_EQ(layout.headerOffsets, (QList<double>{0, H + 8}));
    EXPECT_EQ(layout.heights, (QList<double>{H, 8, H, 8, h, 8, h, 8, h, 8}));
    EXPECT_EQ(layout.items[8].firstProxy, 4);

    struct Case {
        double x;
        HeaderSelectorState state;
    };
    for (const auto &tc : {Case{-5, {H + 8 - 5, -1}}, Case{0, {0, 0}}, Case{30, {30, 0}}, Case{H + 7, {H + 7, 0}},
                           Case{H + 8, {0, 1}}, Case{1000, {0, 1}}}) {
        SCOPED_TRACE(tc.x);
        EXPECT_EQ(headerSelectorState(layout.headerOffsets, tc.x, H), tc.state);
    }
    EXPECT_EQ(findInterval({}, 3), -1);
    EXPECT_EQ(headerSelectorState({}, 3, H), (HeaderSelectorState{0, -1}));
}

TEST(ProxiesRules, MakingAHeaderVisible)
{
    struct Case {
        double viewport, end, pixels, start;
        std::optional<double> target;
    };
    for (const auto &tc : {Case{500, 170, 100, 100, std::nullopt},     // shown
                           Case{500, 90, 100, 20, 20.0},               // wholly above
                           Case{500, 700, 100, 630, 700 - 500 + 24.0}, // wholly below
                           Case{500, 150, 100, 80, 80.0},              // cut at the top
                           Case{500, 640, 100, 570, 640 - 500 + 24.0}}) { // cut at the bottom
        SCOPED_TRACE(tc.start);
        EXPECT_EQ(scrollToMakeVisible(tc.viewport, tc.end, tc.pixels, tc.start), tc.target);
    }
}

TEST(ProxiesRules, GroupCardsWrapInCentredRuns)
{
    struct Case {
        const char *what;
        QList<QSizeF> sizes;
        double available;
        QList<QPointF> positions;
        double height;
    };
    const QSizeF card(100, 40);
    const Case cases[] = {
        {"nothing", {}, 300, {}, 0},
        {"one card in the middle", {card}, 300, {{100, 0}}, 40},
        {"a full run from the left edge", {card, card}, 208, {{0, 0}, {108, 0}}, 40},
        {"the second run centred on its own", {card, card, card}, 250, {{21, 0}, {129, 0}, {75, 48}}, 88},
        {"a run as tall as its tallest card", {QSizeF(60, 30), QSizeF(60, 50), card}, 140,
         {{6, 0}, {74, 0}, {20, 58}}, 98},
        {"a card wider than the sheet starts at 0", {QSizeF(400, 40), card}, 300, {{0, 0}, {100, 48}}, 88},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.what);
        const auto wrap = centredWrap(tc.sizes, tc.available, 8);
        EXPECT_EQ(wrap.positions, tc.positions);
        EXPECT_EQ(wrap.height, tc.height);
    }
}

TEST(ProxiesRules, ColumnCountsByWidthAndLayout)
{
    using models::ProxiesLayout;
    struct Case {
        double width;
        ProxiesLayout layout;
        qint64 columns;
    };
    for (const auto &tc : {Case{360, ProxiesLayout::standard, 2}, Case{400, ProxiesLayout::loose, 1},
                           Case{400, ProxiesLayout::tight, 3}, Case{500, ProxiesLayout::standard, 2},
                           Case{501, ProxiesLayout::standard, 3}, Case{1200, ProxiesLayout::standard, 5},
                           Case{1200, ProxiesLayout::loose, 4}, Case{1200, ProxiesLayout::tight, 6}}) {
        SCOPED_TRACE(tc.width);
        EXPECT_EQ(providers::proxiesColumnsOf(tc.width, tc.layout), tc.columns);
    }
}

TEST(ProxiesRules, SortOrders)
{
    using models::ProxiesSortType;
    models::Group g;
    g.name = "G";
    for (const char *n : {"c", "a", "d", "b"})
        g.all.append(models::Proxy{QString::fromLatin1(n), "Shadowsocks", std::nullopt});
    models::OrderedMap<QString, std::optional<qint64>> byName;
    byName.insert("a", 300);
    byName.insert("b", -1);
    byName.insert("c", 50);
    models::DelayMap delays;
    delays.insert("http://t", byName);
    struct Case {
        ProxiesSortType type;
        const char *order;
    };
    for (const auto &tc : {Case{ProxiesSortType::none, "c a d b"}, Case{ProxiesSortType::name, "a b c d"},
                           Case{ProxiesSortType::delay, "c a d b"}}) {
        SCOPED_TRACE(int(tc.type));
        const auto sorted = core::computeSort("http://t", delays, {g}, {}, tc.type);
        QStringList names;
        for (const auto &p : sorted.first().all)
            names << p.name;
        EXPECT_EQ(names.join(' '), tc.order);
    }
}

} // namespace
} // namespace quorvel::proxies
