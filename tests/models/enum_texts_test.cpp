#include "enum/enums.h"
#include "models/view_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

using namespace quorvel::models;
using Json = nlohmann::ordered_json;

namespace {

struct TextCase {
    std::string text;     // "Enum.name"
    std::string json;     // JSON text (string) of the value
    std::size_t index;    // position in declaration order
};

template <typename E>
TextCase textCase(E value)
{
    Json j = value;
    return TextCase{enumText(value), j.is_string() ? j.get<std::string>() : j.dump(), enumIndex(value)};
}

struct ExpectedText {
    TextCase actual;
    const char *text;
    const char *json;
    std::size_t index;
};

} // namespace

// The written texts that differ from the names, and a sample of plain ones.
TEST(EnumTexts, TextFormJsonTextAndIndex)
{
    const ExpectedText cases[] = {
        {textCase(DnsMode::fakeIp), "DnsMode.fakeIp", "fake-ip", 1},
        {textCase(DnsMode::redirHost), "DnsMode.redirHost", "redir-host", 2},
        {textCase(DnsMode::hosts), "DnsMode.hosts", "hosts", 3},
        {textCase(ExternalControllerStatus::close), "ExternalControllerStatus.close", "", 0},
        {textCase(ExternalControllerStatus::open), "ExternalControllerStatus.open", "127.0.0.1:9090", 1},
        {textCase(GroupType::Selector), "GroupType.Selector", "select", 0},
        {textCase(GroupType::URLTest), "GroupType.URLTest", "url-test", 1},
        {textCase(GroupType::LoadBalance), "GroupType.LoadBalance", "load-balance", 3},
        {textCase(GroupType::Relay), "GroupType.Relay", "relay", 4},
        {textCase(ResultType::success), "ResultType.success", "0", 0},
        {textCase(ResultType::error), "ResultType.error", "-1", 1},
        {textCase(ChipType::delete_), "ChipType.delete", "delete", 1},
        {textCase(Mode::direct), "Mode.direct", "direct", 2},
        {textCase(LogLevel::silent), "LogLevel.silent", "silent", 4},
        {textCase(FindProcessMode::off), "FindProcessMode.off", "off", 1},
        {textCase(GeodataLoader::memconservative), "GeodataLoader.memconservative", "memconservative", 1},
        {textCase(KeyboardModifier::capsLock), "KeyboardModifier.capsLock", "capsLock", 1},
        {textCase(HotAction::tun), "HotAction.tun", "tun", 4},
        {textCase(RouteMode::bypassPrivate), "RouteMode.bypassPrivate", "bypassPrivate", 0},
        {textCase(DashboardWidget::outboundModeV2), "DashboardWidget.outboundModeV2", "outboundModeV2", 1},
        {textCase(DashboardWidget::memoryInfo), "DashboardWidget.memoryInfo", "memoryInfo", 9},
        {textCase(RuleAction::SUB_RULE), "RuleAction.SUB_RULE", "SUB_RULE", 31},
        {textCase(RuleAction::MATCH), "RuleAction.MATCH", "MATCH", 32},
        {textCase(OverwriteType::custom), "OverwriteType.custom", "custom", 2},
        {textCase(RuleScene::disabled), "RuleScene.disabled", "disabled", 1},
        {textCase(ActionMethod::getCurrentProfileName), "ActionMethod.getCurrentProfileName", "getCurrentProfileName", 38},
        {textCase(ActionMethod::setupConfig), "ActionMethod.setupConfig", "setupConfig", 30},
        {textCase(CoreEventType::geoUpdate), "CoreEventType.geoUpdate", "geoUpdate", 5},
        {textCase(PageLabel::connections), "PageLabel.connections", "connections", 8},
        {textCase(CoreStatus::disconnected), "CoreStatus.disconnected", "disconnected", 2},
        {textCase(DynamicSchemeVariant::fruitSalad), "DynamicSchemeVariant.fruitSalad", "fruitSalad", 8},
        {textCase(ProxyCardType::min), "ProxyCardType.min", "min", 2},
        {textCase(ProxiesIconStyle::icon), "ProxiesIconStyle.icon", "icon", 2},
        {textCase(AccessControlMode::rejectSelected), "AccessControlMode.rejectSelected", "rejectSelected", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.actual.text, c.text);
        EXPECT_EQ(c.actual.json, c.json);
        EXPECT_EQ(c.actual.index, c.index);
    }
}

TEST(EnumTexts, ValueCounts)
{
    EXPECT_EQ(enumCount<RuleAction>(), 33u);
    EXPECT_EQ(enumCount<ActionMethod>(), 39u);
    EXPECT_EQ(enumCount<CoreEventType>(), 6u);
    EXPECT_EQ(enumCount<FunctionTag>(), 13u);
    EXPECT_EQ(enumCount<DashboardWidget>(), 10u);
    EXPECT_EQ(enumCount<PageLabel>(), 9u);
    EXPECT_EQ(enumCount<KeyboardModifier>(), 6u);
}

TEST(EnumTexts, ReadingBackEveryJsonTextGivesTheSameValue)
{
    auto roundTrip = [](auto tag) {
        using E = decltype(tag);
        for (const E value : enumValues<E>()) {
            const Json j = value;
            EXPECT_EQ(j.get<E>(), value) << enumText(value);
        }
    };
    roundTrip(Mode{});
    roundTrip(DnsMode{});
    roundTrip(ExternalControllerStatus{});
    roundTrip(GroupType{});
    roundTrip(RuleAction{});
    roundTrip(ActionMethod{});
    roundTrip(ResultType{});
    roundTrip(ThemeMode{});
    roundTrip(DynamicSchemeVariant{});
}

// Every enumeration, as declared: its table has one name and one JSON text per
// value, and each value reads back from both.
template <typename... Es>
struct EnumList {};

using AllEnums = EnumList<SupportPlatform, GroupType, Mode, ViewMode, LogLevel, TrafficUnit, NavigationItemMode, ProxiesSortType, TunStack, AccessControlMode, AccessSortType, ProfileType, FindProcessMode, ChipType, CommonCardType, ProxiesType, ProxiesLayout, ProxyCardType, DnsMode, ExternalControllerStatus, KeyboardModifier, HotAction, ProxiesIconStyle, RouteMode, WindowsHelperServiceStatus, FunctionTag, DashboardWidget, GeodataLoader, PageLabel, RuleAction, OverwriteType, RuleTarget, RestoreStrategy, Language, QueryTag, LoadingTag, CoreStatus, RuleScene, ItemPosition, ActionMethod, CoreEventType, ResultType, ThemeMode, DynamicSchemeVariant, Brightness>;

template <typename E>
void expectTableRoundTrips()
{
    SCOPED_TRACE(std::string(EnumInfo<E>::typeName));
    EXPECT_EQ(EnumInfo<E>::names.size(), EnumInfo<E>::json.size());
    for (const E value : enumValues<E>()) {
        const auto name = enumName(value);
        EXPECT_FALSE(name.empty()) << enumIndex(value);
        EXPECT_EQ(name.find_first_of(" ,\t"), std::string_view::npos) << name;
        EXPECT_EQ(enumFromName<E>(name), value) << name;
        EXPECT_EQ(enumFromJson<E>(enumJson(value)), value) << name;
    }
    // One past the last value is outside the table.
    EXPECT_EQ(enumName(static_cast<E>(enumCount<E>())), std::string_view());
}

template <typename... Es>
void expectAllTablesRoundTrip(EnumList<Es...>)
{
    (expectTableRoundTrips<Es>(), ...);
}

TEST(EnumTexts, EveryDeclaredTableRoundTrips)
{
    expectAllTablesRoundTrip(AllEnums{});
}

TEST(EnumTexts, ValueListsAreReadAsTheyAreSpelled)
{
    // How the declaring macros read a stringified value list.
    constexpr auto names = detail::enumValueNames<4>("a,  bC ,\tdelete_, x_y");
    EXPECT_EQ(names[0], "a");
    EXPECT_EQ(names[1], "bC");
    EXPECT_EQ(names[2], "delete");
    EXPECT_EQ(names[3], "x_y");
    EXPECT_EQ(detail::enumValueCount("a, b, c"), 3u);
    EXPECT_EQ(detail::enumValueCount("a"), 1u);
    EXPECT_TRUE(detail::enumValuesPlain("a, b_1, C"));
    EXPECT_FALSE(detail::enumValuesPlain("a = 2, b"));
    EXPECT_FALSE(detail::enumTextsUsable(std::array<std::string_view, 2>{"x", "x"}, true));
    EXPECT_FALSE(detail::enumTextsUsable(std::array<std::string_view, 2>{"", "x"}, false));
    EXPECT_TRUE(detail::enumTextsUsable(std::array<std::string_view, 2>{"", "x"}, true));
    EXPECT_EQ(EnumInfo<ChipType>::names[1], "delete");
    EXPECT_EQ(RuleActionExt::keyword(RuleAction::SRC_IP_SUFFIX), "SRC-IP-SUFFIX");
}

TEST(EnumTexts, UnknownOrMistypedJsonFailsToRead)
{
    const Json cases[] = {Json("fakeIp"), Json("RULE"), Json(""), Json(1), Json(nullptr), Json::array()};
    for (const auto &j : cases) {
        SCOPED_TRACE(j.dump());
        EXPECT_THROW((void)j.get<DnsMode>(), ReadError);
    }
    EXPECT_THROW((void)Json(1).get<ResultType>(), ReadError);
    EXPECT_THROW((void)Json("0").get<ResultType>(), ReadError);
    EXPECT_EQ(Json(-1).get<ResultType>(), ResultType::error);
    EXPECT_EQ(Json(0).get<ResultType>(), ResultType::success);
}

TEST(EnumTexts, GroupTypeParse)
{
    struct Case {
        QString text;
        std::optional<GroupType> expected;
    };
    const Case cases[] = {
        {QStringLiteral("select"), GroupType::Selector},
        {QStringLiteral("Selector"), GroupType::Selector},
        {QStringLiteral("url-test"), GroupType::URLTest},
        {QStringLiteral("URL-Test"), GroupType::URLTest},
        {QStringLiteral("URLTest"), GroupType::URLTest},
        {QStringLiteral("fallback"), GroupType::Fallback},
        {QStringLiteral("load-balance"), GroupType::LoadBalance},
        {QStringLiteral("LoadBalance"), GroupType::LoadBalance},
        {QStringLiteral("RELAY"), GroupType::Relay},
        {QStringLiteral(" select"), std::nullopt},
        {QStringLiteral("select "), std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral("url_test"), std::nullopt},
        {QStringLiteral("direct"), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        if (c.expected) {
            EXPECT_EQ(GroupTypeExtension::parse(c.text), *c.expected);
            EXPECT_EQ(GroupTypeExtension::parse(std::string_view(c.text.toStdString())), *c.expected);
        } else {
            try {
                (void)GroupTypeExtension::parse(c.text);
                ADD_FAILURE() << "expected a failure";
            } catch (const ReadError &e) {
                EXPECT_STREQ(e.what(), ""); // the error carries no message
            }
        }
    }
}

TEST(EnumTexts, GroupTypeHelpers)
{
    EXPECT_EQ(GroupTypeExtension::valueList(),
              (QStringList{"Selector", "URLTest", "Fallback", "LoadBalance", "Relay"}));
    const std::pair<GroupType, bool> computed[] = {{GroupType::Selector, false}, {GroupType::URLTest, true},
                                                   {GroupType::Fallback, true},  {GroupType::LoadBalance, false},
                                                   {GroupType::Relay, false}};
    for (const auto &[type, expected] : computed)
        EXPECT_EQ(GroupTypeExtension::isComputedSelected(type), expected) << enumText(type);
}

TEST(EnumTexts, ModeStepsInIndexOrderAndWraps)
{
    EXPECT_EQ(ModeExt::next(Mode::rule), Mode::global);
    EXPECT_EQ(ModeExt::next(Mode::global), Mode::direct);
    EXPECT_EQ(ModeExt::next(Mode::direct), Mode::rule);
}

TEST(EnumTexts, ViewModeByWidth)
{
    const std::pair<double, ViewMode> cases[] = {{0, ViewMode::mobile},     {600, ViewMode::mobile},
                                                 {600.5, ViewMode::laptop}, {840, ViewMode::laptop},
                                                 {841, ViewMode::desktop}};
    for (const auto &[width, mode] : cases)
        EXPECT_EQ(ViewModeExt::fromWidth(width), mode) << width;
}

TEST(EnumTexts, RuleActionKeywordsAndFlags)
{
    const std::tuple<RuleAction, std::string_view, bool> cases[] = {
        {RuleAction::DOMAIN, "DOMAIN", false},
        {RuleAction::DOMAIN_SUFFIX, "DOMAIN-SUFFIX", false},
        {RuleAction::IP_CIDR, "IP-CIDR", true},
        {RuleAction::IP_CIDR6, "IP-CIDR6", true},
        {RuleAction::IP_SUFFIX, "IP-SUFFIX", true},
        {RuleAction::IP_ASN, "IP-ASN", true},
        {RuleAction::GEOIP, "GEOIP", true},
        {RuleAction::SRC_GEOIP, "SRC-GEOIP", false},
        {RuleAction::SRC_IP_ASN, "SRC-IP-ASN", true},
        {RuleAction::SRC_IP_CIDR, "SRC-IP-CIDR", false},
        {RuleAction::PROCESS_NAME_REGEX, "PROCESS-NAME-REGEX", false},
        {RuleAction::RULE_SET, "RULE-SET", true},
        {RuleAction::SUB_RULE, "SUB-RULE", false},
        {RuleAction::MATCH, "MATCH", false},
    };
    for (const auto &[action, keyword, flags] : cases) {
        SCOPED_TRACE(enumText(action));
        EXPECT_EQ(RuleActionExt::keyword(action), keyword);
        EXPECT_EQ(RuleActionExt::fromKeyword(keyword), action);
        EXPECT_EQ(RuleActionExt::hasParams(action), flags);
    }
    // every keyword is the name with "-" for "_", and the flag set has 7 members
    int withFlags = 0;
    for (const auto action : enumValues<RuleAction>()) {
        std::string name(enumName(action));
        std::replace(name.begin(), name.end(), '_', '-');
        EXPECT_EQ(RuleActionExt::keyword(action), name);
        withFlags += RuleActionExt::hasParams(action) ? 1 : 0;
    }
    EXPECT_EQ(withFlags, 7);
    EXPECT_EQ(RuleActionExt::fromKeyword(std::string_view("domain-suffix")), std::nullopt);
    EXPECT_EQ(RuleActionExt::fromKeyword(QStringLiteral("DOMAIN_SUFFIX")), std::nullopt);
}

TEST(EnumTexts, AddedRuleActions)
{
    const auto added = RuleActionExt::addedRuleActions();
    ASSERT_EQ(added.size(), 30);
    EXPECT_EQ(added.front(), RuleAction::DOMAIN);
    EXPECT_EQ(added.back(), RuleAction::NOT);
    EXPECT_FALSE(added.contains(RuleAction::RULE_SET));
    EXPECT_FALSE(added.contains(RuleAction::SUB_RULE));
    EXPECT_FALSE(added.contains(RuleAction::MATCH));
    EXPECT_EQ(RuleTargetExt::baseTargets(), (QStringList{"DIRECT", "REJECT"}));
}

TEST(EnumTexts, IndexDrivenTexts)
{
    const std::pair<SupportPlatform, const char *> keys[] = {{SupportPlatform::Windows, "windows"},
                                                             {SupportPlatform::MacOS, "macos"},
                                                             {SupportPlatform::Linux, "linux"},
                                                             {SupportPlatform::Android, "android"}};
    for (const auto &[platform, key] : keys)
        EXPECT_EQ(SupportPlatformExt::updateKey(platform), QString::fromLatin1(key));

    const std::pair<PageLabel, QString> captions[] = {
        {PageLabel::dashboard, QStringLiteral("连接")}, {PageLabel::proxies, QStringLiteral("节点")},
        {PageLabel::shop, QStringLiteral("商店")},      {PageLabel::profiles, QStringLiteral("配置")},
        {PageLabel::tools, QStringLiteral("我的")},     {PageLabel::logs, QStringLiteral("日志")},
        {PageLabel::requests, QStringLiteral("请求")},  {PageLabel::resources, QStringLiteral("资源")},
        {PageLabel::connections, QStringLiteral("连接")}};
    for (const auto &[label, caption] : captions)
        EXPECT_EQ(PageLabelExt::caption(label), caption) << enumText(label);

    EXPECT_EQ(LogLevelExt::colorRole(LogLevel::info), std::nullopt);
    EXPECT_EQ(LogLevelExt::colorRole(LogLevel::debug), "onSurfaceVariant");
    EXPECT_EQ(LogLevelExt::colorRole(LogLevel::warning), "tertiary");
    EXPECT_EQ(LogLevelExt::colorRole(LogLevel::error), "error");
    EXPECT_EQ(LogLevelExt::colorRole(LogLevel::silent), "outline");
}

TEST(EnumTexts, NamesAndFromName)
{
    EXPECT_EQ(enumFromName<DnsMode>("fakeIp"), DnsMode::fakeIp);
    EXPECT_EQ(enumFromName<DnsMode>("fake-ip"), std::nullopt);
    EXPECT_EQ(enumFromName<ChipType>(QStringLiteral("delete")), ChipType::delete_);
    EXPECT_EQ(enumNameQ(OverwriteType::script), QStringLiteral("script"));
    // a value outside the table (only reachable by a cast) has no text rather than reading past it
    EXPECT_EQ(enumName(static_cast<Mode>(7)), "");
}
