// The tools page and settings hub rules as tables: the hub's rows per state, the language
// choice, the recorder's key combinations and verdicts, the palette's edits, the colour grid,
// the text scale, the links the client opens and the about header's tap counter.
#include "fake_timer_source.h"
#include "views/tools/tools_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace quorvel;
using namespace quorvel::tools;
using models::DynamicSchemeVariant;
using models::HotAction;
using models::HotKeyAction;
using models::KeyboardModifier;
using models::PageLabel;

namespace {

QStringList ids(const QList<HubRow> &rows)
{
    QStringList out;
    for (const HubRow &r : rows) {
        out.append(r.id);
    }
    return out;
}

QList<MoreItem> moreItems(bool logs)
{
    QList<MoreItem> items{{PageLabel::requests, "history", QStringLiteral("requestsDesc")},
                          {PageLabel::connections, "list", QStringLiteral("connectionsDesc")},
                          {PageLabel::resources, "storage", QStringLiteral("resourcesDesc")}};
    if (logs) {
        items.append({PageLabel::logs, "terminal", QStringLiteral("logsDesc")});
    }
    return items;
}

HotKeyAction entry(HotAction action, std::optional<qint64> key, QList<KeyboardModifier> mods)
{
    HotKeyAction e;
    e.action = action;
    e.key = key;
    for (KeyboardModifier m : mods) {
        e.modifiers.insert(m);
    }
    return e;
}

constexpr qint64 kA = 0x04;
constexpr qint64 kF5 = 0x3e;

} // namespace

TEST(ToolsHub, RowsPerState)
{
    const QStringList settings{"locale", "theme", "hotKeys", "networkDiagnostics", "config",
                               "advancedConfig", "application"};
    struct Case
    {
        const char *name;
        bool developer;
        bool logs;
        bool loopback;
        QStringList expected;
    };
    const QStringList more3{"more_requests", "more_connections", "more_resources"};
    const QStringList more4 = more3 + QStringList{"more_logs"};
    QStringList withLoopback = settings;
    withLoopback.insert(3, "loopback");
    const Case cases[] = {
        {"plain", false, false, false, settings + more3 + QStringList{"about"}},
        {"developer first in Other", true, false, false, settings + more3 + QStringList{"developer", "about"}},
        {"logs fourth under More", false, true, false, settings + more4 + QStringList{"about"}},
        {"loopback where the platform has it", false, false, true, withLoopback + more3 + QStringList{"about"}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ids(hubRows(c.developer, moreItems(c.logs), c.loopback)), c.expected) << c.name;
    }
    // No more-tools items: no "More" rows at all.
    EXPECT_EQ(ids(hubRows(false, {}, false)), settings + QStringList{"about"});
}

TEST(ToolsHub, MoreRowsHaveDividersBetweenNeighboursOnly)
{
    for (bool logs : {false, true}) {
        QList<bool> dividers;
        for (const HubRow &r : hubRows(false, moreItems(logs), false)) {
            if (r.section == HubSection::more) {
                dividers.append(r.dividerAfter);
            }
        }
        QList<bool> expected(logs ? 4 : 3, true);
        expected.last() = false;
        EXPECT_EQ(dividers, expected) << logs;
    }
}

TEST(ToolsHub, RowTextsAndPages)
{
    struct Case
    {
        const char *id;
        const char *titleKey;
        const char *title;
        const char *subtitleKey;
        const char *page;
    };
    const Case cases[] = {
        {"locale", "language", "", "", ""},
        {"theme", "theme", "", "themeDesc", "theme"},
        {"hotKeys", "hotkeyManagement", "", "hotkeyManagementDesc", "hotKeys"},
        {"networkDiagnostics", "", "网络诊断", "", "networkDiagnostics"},
        {"config", "basicConfig", "", "basicConfigDesc", "config"},
        {"advancedConfig", "advancedConfig", "", "advancedConfigDesc", "advancedConfig"},
        {"application", "application", "", "applicationDesc", "application"},
        {"more_requests", "", "请求", "requestsDesc", "requests"},
        {"more_connections", "", "连接", "connectionsDesc", "connections"},
        {"more_logs", "", "日志", "logsDesc", "logs"},
        {"developer", "developerMode", "", "", "developer"},
        {"about", "about", "", "", "about"},
    };
    const QList<HubRow> rows = hubRows(true, moreItems(true), false);
    for (const Case &c : cases) {
        const auto it = std::find_if(rows.begin(), rows.end(), [&c](const HubRow &r) { return r.id == c.id; });
        ASSERT_NE(it, rows.end()) << c.id;
        EXPECT_EQ(it->titleKey, QString::fromUtf8(c.titleKey)) << c.id;
        EXPECT_EQ(it->title, QString::fromUtf8(c.title)) << c.id;
        EXPECT_EQ(it->subtitleKey, QString::fromUtf8(c.subtitleKey)) << c.id;
        EXPECT_EQ(it->page, QString::fromUtf8(c.page)) << c.id;
    }
    // A more-tools item without a description has no subtitle.
    const QList<HubRow> bare = hubRows(false, {{PageLabel::requests, "history", std::nullopt}}, false);
    EXPECT_TRUE(bare[7].subtitleKey.isEmpty());
}

TEST(ToolsHub, PageTableFallsBackToThePlaceholder)
{
    struct Case
    {
        const char *page;
        QString url;
    };
    const Case cases[] = {
        {"config", "qrc:/Quorvel/Views/Settings/ConfigView.qml"},
        {"application", "qrc:/Quorvel/Views/Settings/ApplicationSettingView.qml"},
        {"advancedConfig", "qrc:/Quorvel/Views/Settings/AdvancedConfigView.qml"},
        {"networkDiagnostics", "qrc:/Quorvel/Views/Monitoring/NetworkDiagnosticsView.qml"},
        {"resources", "qrc:/Quorvel/Views/Settings/ResourcesView.qml"},
        {"trafficDetails", "qrc:/Quorvel/Views/Dashboard/TrafficDetailsPage.qml"},
        {"accountRows", "qrc:/Quorvel/Views/Account/AccountRows.qml"},
        {"settingsHub", "qrc:/Quorvel/Views/Tools/SettingsHub.qml"},
        {"invite", QStringLiteral("qrc:/Quorvel/Views/Account/InvitePage.qml")},
        {"tickets", QStringLiteral("qrc:/Quorvel/Views/Account/TicketsPage.qml")},
        {"no such page", placeholderPageUrl()},
        {"", placeholderPageUrl()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(pageUrl(QString::fromUtf8(c.page)), c.url) << c.page;
    }
}

TEST(ToolsLanguage, StoredTextToOptionAndText)
{
    struct Case
    {
        std::optional<QString> stored;
        std::optional<QString> option;
        QString textKey;
    };
    const Case cases[] = {
        {std::nullopt, QString(), "defaultText"},
        {"en", "en", "en"},
        {"zh_CN", "zh_CN", "zh_CN"},
        {"zh-cn", "zh_CN", "zh-cn"},
        {"ja", "ja", "ja"},
        {"fr", std::nullopt, "fr"},
        {"", std::nullopt, ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(languageOption(c.stored), c.option) << c.stored.value_or("<none>").toStdString();
        EXPECT_EQ(languageTextKey(c.stored), c.textKey);
    }
    EXPECT_EQ(languageOptions(), (QStringList{"", "en", "ja", "ru", "zh_CN"}));
}

TEST(ToolsLanguage, DismissalKeepsOnlyDefaultResets)
{
    struct Case
    {
        std::optional<QString> result;
        LanguageWrite expected;
    };
    const Case cases[] = {
        {std::nullopt, {false, std::nullopt}},
        {QString(), {true, std::nullopt}},
        {"ru", {true, "ru"}},
        {"zh_CN", {true, "zh_CN"}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(languageResult(c.result), c.expected);
    }
}

TEST(ToolsHotKeys, Subtitles)
{
    struct Case
    {
        HotKeyAction entry;
        std::optional<QString> text;
    };
    const Case cases[] = {
        {entry(HotAction::start, std::nullopt, {}), std::nullopt},
        {entry(HotAction::start, kA, {KeyboardModifier::control, KeyboardModifier::shift}), "CTRL SHIFT+A"},
        {entry(HotAction::view, kF5, {}), "F5"},
        {entry(HotAction::mode, 0x29, {KeyboardModifier::alt}), "ALT+ESCAPE"},
        {entry(HotAction::proxy, 0xe0, {}), "CTRL"},
        {entry(HotAction::tun, 0x99, {KeyboardModifier::meta}), "WIN+Unknown"},
        {entry(HotAction::tun, 0x27, {KeyboardModifier::capsLock}), "CAPSLOCK+0"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(hotKeySubtitle(c.entry), c.text);
    }
}

TEST(ToolsHotKeys, RecorderCombinations)
{
    using K = Qt::Key;
    struct Event
    {
        bool press;
        int key;
        int modifiers;
    };
    struct Case
    {
        const char *name;
        QList<Event> events;
        std::optional<qint64> key;
        QList<KeyboardModifier> modifiers;
    };
    const int ctrl = Qt::ControlModifier;
    const int shift = Qt::ShiftModifier;
    const Case cases[] = {
        {"nothing pressed", {}, std::nullopt, {}},
        {"ctrl then A", {{true, K::Key_Control, 0}, {true, K::Key_A, ctrl}}, kA, {KeyboardModifier::control}},
        {"ctrl alone is the key", {{true, K::Key_Control, ctrl}}, 0xe0, {}},
        {"releases change nothing",
         {{true, K::Key_Control, 0}, {true, K::Key_A, ctrl}, {false, K::Key_A, ctrl}, {false, K::Key_Control, 0}},
         kA, {KeyboardModifier::control}},
        {"stored order whatever the press order",
         {{true, K::Key_Shift, 0}, {true, K::Key_Control, shift}, {true, K::Key_A, ctrl | shift}},
         kA, {KeyboardModifier::control, KeyboardModifier::shift}},
        {"held before the dialog opened", {{true, K::Key_F5, Qt::AltModifier}}, kF5, {KeyboardModifier::alt}},
        {"caps lock held", {{true, K::Key_CapsLock, 0}, {true, K::Key_B, 0}}, 0x05, {KeyboardModifier::capsLock}},
        {"escape is recorded", {{true, K::Key_Escape, 0}}, 0x29, {}},
        {"shifted punctuation is its key", {{true, K::Key_Exclam, shift}}, 0x1e, {KeyboardModifier::shift}},
        {"a key outside the table", {{true, K::Key_MediaPlay, ctrl}}, 0, {KeyboardModifier::control}},
        {"last key wins", {{true, K::Key_A, ctrl}, {true, K::Key_B, ctrl}}, 0x05, {KeyboardModifier::control}},
    };
    for (const Case &c : cases) {
        KeyRecorder r(entry(HotAction::start, std::nullopt, {}));
        for (const Event &e : c.events) {
            if (e.press) {
                r.press(e.key, e.modifiers);
            } else {
                r.release(e.key);
            }
        }
        EXPECT_EQ(r.value().key, c.key) << c.name;
        EXPECT_EQ(r.value().modifiers.values(), c.modifiers) << c.name;
        EXPECT_EQ(r.value().action, HotAction::start) << c.name;
    }
    EXPECT_EQ(hidKeyLabel(0), "Unknown");
}

TEST(ToolsHotKeys, ConfirmVerdicts)
{
    const QList<HotKeyAction> stored{
        entry(HotAction::view, kA, {KeyboardModifier::shift, KeyboardModifier::control}),
        entry(HotAction::start, kF5, {KeyboardModifier::alt}),
    };
    struct Case
    {
        const char *name;
        HotKeyAction recorded;
        HotKeyVerdict verdict;
    };
    const Case cases[] = {
        {"nothing pressed", entry(HotAction::mode, std::nullopt, {}), HotKeyVerdict::incorrect},
        {"key without modifier", entry(HotAction::mode, kF5, {}), HotKeyVerdict::incorrect},
        {"ctrl alone", entry(HotAction::mode, 0xe0, {}), HotKeyVerdict::incorrect},
        {"unknown key", entry(HotAction::mode, 0, {KeyboardModifier::control}), HotKeyVerdict::incorrect},
        {"order does not matter",
         entry(HotAction::start, kA, {KeyboardModifier::control, KeyboardModifier::shift}), HotKeyVerdict::conflict},
        {"own unchanged combination", entry(HotAction::start, kF5, {KeyboardModifier::alt}), HotKeyVerdict::conflict},
        {"subset is no conflict", entry(HotAction::mode, kA, {KeyboardModifier::control}), HotKeyVerdict::store},
        {"other key", entry(HotAction::mode, kF5, {KeyboardModifier::control}), HotKeyVerdict::store},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(confirmVerdict(c.recorded, stored), c.verdict) << c.name;
    }
}

TEST(ToolsHotKeys, UpdateOrAddKeepsPlaces)
{
    const QList<HotKeyAction> stored{entry(HotAction::view, kA, {KeyboardModifier::shift}),
                                     entry(HotAction::start, kF5, {KeyboardModifier::alt})};
    const HotKeyAction replaced = entry(HotAction::view, 0x05, {KeyboardModifier::control});
    EXPECT_EQ(updateOrAdd(stored, replaced), (QList<HotKeyAction>{replaced, stored[1]}));
    const HotKeyAction added = entry(HotAction::tun, kA, {KeyboardModifier::control});
    EXPECT_EQ(updateOrAdd(stored, added), (QList<HotKeyAction>{stored[0], stored[1], added}));
    const HotKeyAction removed = entry(HotAction::start, std::nullopt, {});
    const QList<HotKeyAction> afterRemove = updateOrAdd(stored, removed);
    EXPECT_EQ(afterRemove.size(), 2);
    EXPECT_EQ(hotKeySubtitle(afterRemove[1]), std::nullopt);
}

TEST(ToolsTheme, GridColumns)
{
    struct Case
    {
        double width;
        ColorGrid grid;
    };
    const Case cases[] = {
        {200, {3, 56}}, {300, {4, 63}}, {500, {6, 70}}, {960, {10, 81.6}}, {96, {3, 64.0 / 3}}, {0, {3, 0}},
    };
    for (const Case &c : cases) {
        const ColorGrid g = colorGrid(c.width);
        EXPECT_EQ(g.columns, c.grid.columns) << c.width;
        EXPECT_NEAR(g.side, c.grid.side, 1e-9) << c.width;
    }
}

TEST(ToolsTheme, PaletteDefaultness)
{
    const models::ThemeProps base = models::ThemeProps::defaults();
    struct Case
    {
        const char *name;
        std::function<void(models::ThemeProps &)> change;
        bool isDefault;
    };
    const Case cases[] = {
        {"defaults", [](models::ThemeProps &) {}, true},
        {"other mode and black are still default",
         [](models::ThemeProps &p) {
             p.themeMode = models::ThemeMode::dark;
             p.pureBlack = true;
         },
         true},
        {"no primary colour", [](models::ThemeProps &p) { p.primaryColor.reset(); }, false},
        {"other variant", [](models::ThemeProps &p) { p.schemeVariant = DynamicSchemeVariant::vibrant; }, false},
        {"reordered", [](models::ThemeProps &p) { std::swap(p.primaryColors[0], p.primaryColors[1]); }, false},
        {"one more", [](models::ThemeProps &p) { p.primaryColors.append(0xFF123456); }, false},
    };
    for (const Case &c : cases) {
        models::ThemeProps p = base;
        c.change(p);
        EXPECT_EQ(isPaletteDefault(p), c.isDefault) << c.name;
        const models::ThemeProps reset = resetPalette(p);
        EXPECT_TRUE(isPaletteDefault(reset)) << c.name;
        EXPECT_EQ(reset.themeMode, p.themeMode) << c.name;
        EXPECT_EQ(reset.pureBlack, p.pureBlack) << c.name;
    }
}

TEST(ToolsTheme, AddColorStoresOpaqueAndComparesRgb)
{
    const QList<qint64> palette = models::defaultPrimaryColors();
    struct Case
    {
        const char *name;
        qint64 picked;
        std::optional<qint64> appended;
    };
    const Case cases[] = {
        {"new colour", 0xFF123456, 0xFF123456},
        {"same integer", 0xFF2F8AF7, std::nullopt},
        {"same RGB, other alpha", 0x002F8AF7, std::nullopt},
        {"translucent new colour is stored opaque", 0x80123456, 0xFF123456},
        {"black", 0x00000000, 0xFF000000},
    };
    for (const Case &c : cases) {
        const auto next = addColor(palette, c.picked);
        ASSERT_EQ(next.has_value(), c.appended.has_value()) << c.name;
        if (next) {
            EXPECT_EQ(next->size(), palette.size() + 1) << c.name;
            EXPECT_EQ(next->last(), *c.appended) << c.name;
        }
    }
    struct Start
    {
        std::optional<qint64> primary;
        qint64 seed;
        qint64 start;
    };
    const Start starts[] = {
        {0xFF665390, 0xFF2F8AF7, 0xFF665390},
        {0x00665390, 0xFF2F8AF7, 0xFF665390},
        {std::nullopt, 0x00ABCDEF, 0xFFABCDEF},
    };
    for (const Start &s : starts) {
        EXPECT_EQ(paletteStart(s.primary, s.seed), s.start);
    }
}

TEST(ToolsTheme, DeleteColor)
{
    struct Case
    {
        const char *name;
        std::optional<qint64> primary;
        QList<qint64> colors;
        qint64 marked;
        std::optional<qint64> primaryAfter;
        QList<qint64> colorsAfter;
    };
    const Case cases[] = {
        {"default colour while primary", 0xFF2F8AF7, {0xFF2F8AF7, 0xFF4EA3FF}, 0xFF2F8AF7, std::nullopt, {0xFF4EA3FF}},
        {"other primary while default kept", 0xFF4EA3FF, {0xFF2F8AF7, 0xFF4EA3FF}, 0xFF4EA3FF, 0xFF2F8AF7,
         {0xFF2F8AF7}},
        {"not the primary", 0xFF2F8AF7, {0xFF2F8AF7, 0xFF4EA3FF}, 0xFF4EA3FF, 0xFF2F8AF7, {0xFF2F8AF7}},
        {"first occurrence only", 0xFF2F8AF7, {0xFF4EA3FF, 0xFF2F8AF7, 0xFF4EA3FF}, 0xFF4EA3FF, 0xFF2F8AF7,
         {0xFF2F8AF7, 0xFF4EA3FF}},
        {"no primary stays none", std::nullopt, {0xFF2F8AF7, 0xFF4EA3FF}, 0xFF4EA3FF, std::nullopt, {0xFF2F8AF7}},
    };
    for (const Case &c : cases) {
        models::ThemeProps p = models::ThemeProps::defaults();
        p.primaryColor = c.primary;
        p.primaryColors = c.colors;
        const models::ThemeProps next = deleteColor(p, c.marked);
        EXPECT_EQ(next.primaryColor, c.primaryAfter) << c.name;
        EXPECT_EQ(next.primaryColors, c.colorsAfter) << c.name;
    }
}

TEST(ToolsTheme, VariantsAndScale)
{
    const QStringList keys{"tonalSpotScheme", "fidelityScheme", "monochromeScheme", "neutralScheme", "vibrantScheme",
                           "expressiveScheme", "contentScheme", "rainbowScheme", "fruitSaladScheme"};
    QStringList got;
    for (DynamicSchemeVariant v : schemeVariants()) {
        got.append(variantKey(v));
    }
    EXPECT_EQ(got, keys);
    struct Case
    {
        double scale;
        const char *percent;
        double clamped;
    };
    const Case cases[] = {
        {1.0, "100%", 1.0}, {1.25, "125%", 1.25}, {0.8, "80%", 0.8}, {1.4, "140%", 1.4},
        {0.5, "50%", 0.8}, {2.0, "200%", 1.4}, {1.006, "101%", 1.006},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(scalePercent(c.scale), QString::fromLatin1(c.percent)) << c.scale;
        EXPECT_DOUBLE_EQ(clampTextScale(c.scale), c.clamped) << c.scale;
    }
}

TEST(ToolsAbout, OnlyWebLinksOpen)
{
    struct Case
    {
        const char *url;
        bool openable;
    };
    const Case cases[] = {
        {"https://example.com/", true}, {"HTTP://example.com", true}, {"file:///etc/passwd", false},
        {"javascript:alert(1)", false}, {"mailto:a@example.com", false}, {"https://", false},
        {"", false}, {"ftp://example.com", false}, {"smb://host/share", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(isOpenableUrl(QUrl(QString::fromLatin1(c.url))), c.openable) << c.url;
    }
    EXPECT_EQ(unicodeHost(QUrl("https://xn--fiqs8s.example/")), QString::fromUtf8("中国.example"));
    EXPECT_EQ(unicodeHost(QUrl("https://www.example.com/path")), "www.example.com");
}

TEST(ToolsAbout, TapCounterAndDetector)
{
    struct Case
    {
        const char *name;
        int taps;
        int triggers;
    };
    const Case cases[] = {{"four", 4, 0}, {"five", 5, 1}, {"ten", 10, 2}, {"nine", 9, 1}};
    for (const Case &c : cases) {
        TapCounter t;
        int fired = 0;
        for (int i = 0; i < c.taps; ++i) {
            fired += t.tap() ? 1 : 0;
        }
        EXPECT_EQ(fired, c.triggers) << c.name;
    }

    quorvel::testing::FakeTimerSource timers;
    int fired = 0;
    {
        TapDetector detector(timers, [&fired] { ++fired; });
        // Four quick taps and a pause of one second: the next tap counts as the first.
        for (int i = 0; i < 4; ++i) {
            detector.tap();
            timers.advance(std::chrono::milliseconds(999));
        }
        EXPECT_EQ(detector.count(), 4);
        timers.advance(std::chrono::milliseconds(1));
        EXPECT_EQ(detector.count(), 0);
        detector.tap();
        EXPECT_EQ(detector.count(), 1);
        for (int i = 0; i < 4; ++i) {
            timers.advance(std::chrono::milliseconds(900));
            detector.tap();
        }
        EXPECT_EQ(fired, 1);
        EXPECT_EQ(detector.count(), 0);
        EXPECT_EQ(timers.pending(), 0u);
        detector.tap();
        EXPECT_EQ(timers.pending(), 1u);
    }
    // Closing the screen cancels the reset timer.
    EXPECT_EQ(timers.pending(), 0u);
}

TEST(ToolsDeveloper, RowsAndLogsPrefix)
{
    EXPECT_EQ(developerRows(false), (QStringList{"messageTest", "logsTest", "clearData", "pruneCache"}));
    EXPECT_EQ(developerRows(true), (QStringList{"messageTest", "logsTest", "crashTest", "clearData", "pruneCache"}));
    EXPECT_EQ(logsTestPrefix(0), "[0]");
    EXPECT_EQ(logsTestPrefix(999), "[999]");
}
