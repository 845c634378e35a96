#include "enum/enums.h"

#include <QtGlobal>

namespace quorvel::models {

namespace SupportPlatformExt {

SupportPlatform currentPlatform() noexcept
{
#if defined(Q_OS_WIN)
    return SupportPlatform::Windows;
#elif defined(Q_OS_MACOS)
    return SupportPlatform::MacOS;
#elif defined(Q_OS_ANDROID)
    return SupportPlatform::Android;
#else
    return SupportPlatform::Linux;
#endif
}

QString updateKey(SupportPlatform platform)
{
    switch (enumIndex(platform)) {
    case 0:
        return QStringLiteral("windows");
    case 1:
        return QStringLiteral("macos");
    case 2:
        return QStringLiteral("linux");
    default:
        return QStringLiteral("android");
    }
}

} // namespace SupportPlatformExt

namespace GroupTypeExtension {

GroupType parse(const QString &text)
{
    // Letter case is folded the Unicode way; blanks are significant.
    const QString lower = text.toLower();
    if (lower == u"url-test" || lower == u"urltest")
        return GroupType::URLTest;
    if (lower == u"select" || lower == u"selector")
        return GroupType::Selector;
    if (lower == u"fallback")
        return GroupType::Fallback;
    if (lower == u"load-balance" || lower == u"loadbalance")
        return GroupType::LoadBalance;
    if (lower == u"relay")
        return GroupType::Relay;
    throw ReadError("");
}

GroupType parse(std::string_view utf8)
{
    return parse(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

QStringList valueList()
{
    QStringList list;
    for (const auto type : enumValues<GroupType>())
        list.append(enumNameQ(type));
    return list;
}

} // namespace GroupTypeExtension

namespace LogLevelExt {

std::optional<std::string_view> colorRole(LogLevel level) noexcept
{
    switch (level) {
    case LogLevel::debug:
        return std::string_view("onSurfaceVariant");
    case LogLevel::info:
        return std::nullopt;
    case LogLevel::warning:
        return std::string_view("tertiary");
    case LogLevel::error:
        return std::string_view("error");
    case LogLevel::silent:
        return std::string_view("outline");
    }
    return std::nullopt;
}

} // namespace LogLevelExt

namespace PageLabelExt {

QString caption(PageLabel label)
{
    switch (enumIndex(label)) {
    case 1:
        return QStringLiteral("节点");
    case 2:
        return QStringLiteral("商店");
    case 3:
        return QStringLiteral("配置");
    case 4:
        return QStringLiteral("我的");
    case 5:
        return QStringLiteral("日志");
    case 6:
        return QStringLiteral("请求");
    case 7:
        return QStringLiteral("资源");
    default:
        return QStringLiteral("连接");
    }
}

} // namespace PageLabelExt

namespace RuleActionExt {

namespace {

// The rule-line keywords are the names with "-" for "_", made from the names at
// compile time so that the two lists cannot drift apart.
constexpr std::size_t kKeywordLength = [] {
    std::size_t length = 0;
    for (const auto name : EnumInfo<RuleAction>::names)
        length += name.size();
    return length;
}();

constexpr std::array<char, kKeywordLength> kKeywordText = [] {
    std::array<char, kKeywordLength> text{};
    std::size_t at = 0;
    for (const auto name : EnumInfo<RuleAction>::names) {
        for (const char c : name)
            text[at++] = c == '_' ? '-' : c;
    }
    return text;
}();

constexpr std::array<std::string_view, enumCount<RuleAction>()> kKeywords = [] {
    std::array<std::string_view, enumCount<RuleAction>()> keywords{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < keywords.size(); ++i) {
        const auto length = EnumInfo<RuleAction>::names[i].size();
        keywords[i] = std::string_view(kKeywordText.data() + at, length);
        at += length;
    }
    return keywords;
}();
static_assert(kKeywords[enumIndex(RuleAction::DOMAIN_SUFFIX)] == "DOMAIN-SUFFIX");
static_assert(kKeywords[enumIndex(RuleAction::PROCESS_NAME_REGEX)] == "PROCESS-NAME-REGEX");

} // namespace

std::string_view keyword(RuleAction action) noexcept
{
    const auto i = enumIndex(action);
    return i < kKeywords.size() ? kKeywords[i] : std::string_view{};
}

std::optional<RuleAction> fromKeyword(std::string_view text) noexcept
{
    for (std::size_t i = 0; i < kKeywords.size(); ++i) {
        if (kKeywords[i] == text)
            return static_cast<RuleAction>(i);
    }
    return std::nullopt;
}

std::optional<RuleAction> fromKeyword(const QString &text)
{
    const std::string utf8 = text.toStdString();
    return fromKeyword(std::string_view{utf8});
}

bool hasParams(RuleAction action) noexcept
{
    switch (action) {
    case RuleAction::GEOIP:
    case RuleAction::IP_ASN:
    case RuleAction::SRC_IP_ASN:
    case RuleAction::IP_CIDR:
    case RuleAction::IP_CIDR6:
    case RuleAction::IP_SUFFIX:
    case RuleAction::RULE_SET:
        return true;
    default:
        return false;
    }
}

QList<RuleAction> addedRuleActions()
{
    QList<RuleAction> list;
    for (const auto action : enumValues<RuleAction>()) {
        if (action != RuleAction::RULE_SET && action != RuleAction::SUB_RULE && action != RuleAction::MATCH)
            list.append(action);
    }
    return list;
}

} // namespace RuleActionExt

namespace RuleTargetExt {

QStringList baseTargets()
{
    QStringList list;
    for (const auto target : enumValues<RuleTarget>())
        list.append(enumNameQ(target));
    return list;
}

} // namespace RuleTargetExt

} // namespace quorvel::models
