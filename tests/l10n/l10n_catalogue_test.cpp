#include "l10n/app_localizations.h"
#include "l10n/message_registry.h"
#include "l10n_test_support.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace quorvel::l10n {
namespace {

using testing::qs;
using testing::readFixture;

constexpr int kKeyCount = 542;

// Entries that are the English text by design, per language; every other entry of a
// translated table must differ from English.
const QStringList kKeptInEnglishJaRu = {
    QStringLiteral("batteryOptimizationDesc"), QStringLiteral("createProfile"), QStringLiteral("excludeSsids"),
    QStringLiteral("excludeSsidsDesc"), QStringLiteral("ignoreBatteryOptimization"), QStringLiteral("locationPermission"),
    QStringLiteral("locationPermissionDesc"), QStringLiteral("locationPermissionRequired"), QStringLiteral("onDemand"),
    QStringLiteral("onDemandDesc"), QStringLiteral("prerequisites"), QStringLiteral("ssidsEmpty"),
    QStringLiteral("locationPermissionGuide"), QStringLiteral("url"), QStringLiteral("tun"), QStringLiteral("action_tun")};

QStringList keptInEnglish(const QString &locale)
{
    if (locale == u"ja")
        return kKeptInEnglishJaRu + QStringList{QStringLiteral("ruleActionGeositeDesc")};
    if (locale == u"ru")
        return kKeptInEnglishJaRu + QStringList{QStringLiteral("logcat")};
    return {QStringLiteral("fallback"), QStringLiteral("url")};
}

QString describe(const MessageEntry &entry)
{
    switch (entry.kind) {
    case MessageEntry::Kind::Fixed: return entry.text;
    case MessageEntry::Kind::Format: return entry.format.apply(QStringLiteral("<v>"));
    case MessageEntry::Kind::Plural: {
        QString all;
        for (const auto &[category, form] : entry.forms)
            all += QString::number(static_cast<int>(category)) + u':' + form.apply(QStringLiteral("<n>")) + u'|';
        return all;
    }
    }
    return {};
}

class L10nCatalogue : public ::testing::Test
{
protected:
    void SetUp() override { MessageRegistry::instance().resetForTesting(); }
    void TearDown() override { MessageRegistry::instance().resetForTesting(); }
};

TEST_F(L10nCatalogue, EnglishTableHasTheKeysInCharacterCodeOrder)
{
    const MessageTable &english = englishTable();
    ASSERT_EQ(english.keys().size(), kKeyCount);
    int fixed = 0, formats = 0, plurals = 0;
    for (const QString &key : english.keys()) {
        switch (english.find(key)->kind) {
        case MessageEntry::Kind::Fixed: ++fixed; break;
        case MessageEntry::Kind::Format: ++formats; break;
        case MessageEntry::Kind::Plural: ++plurals; break;
        }
    }
    EXPECT_EQ(fixed, 520);
    EXPECT_EQ(formats, 17);
    EXPECT_EQ(plurals, 5);
    // Upper case and "_" sort before lower case.
    EXPECT_LT(english.keys().indexOf(u"addSsid"), english.keys().indexOf(u"addedRules"));
    EXPECT_LT(english.keys().indexOf(u"action"), english.keys().indexOf(u"action_mode"));
    EXPECT_LT(english.keys().indexOf(u"action_mode"), english.keys().indexOf(u"add"));
}

TEST_F(L10nCatalogue, SupportedLocalesAreTheDataFilesEnglishFirst)
{
    EXPECT_EQ(AppLocalizations::supportedLocaleNames(),
              (QStringList{QStringLiteral("en"), QStringLiteral("ja"), QStringLiteral("ru"), QStringLiteral("zh_CN")}));
}

class TranslatedTable : public L10nCatalogue, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(TranslatedTable, HasExactlyTheEnglishKeysInTheSameOrderAndKinds)
{
    const auto table = compiledTable(QString::fromLatin1(GetParam()));
    ASSERT_NE(table, nullptr);
    const MessageTable &english = englishTable();
    ASSERT_EQ(table->keys(), english.keys());
    for (const QString &key : english.keys()) {
        const MessageEntry *entry = table->find(key);
        const MessageEntry *reference = english.find(key);
        ASSERT_EQ(entry->kind, reference->kind) << key.toStdString();
    }
}

TEST_P(TranslatedTable, TranslatesEveryEntryExceptThoseKeptInEnglish)
{
    const QString locale = QString::fromLatin1(GetParam());
    const auto table = compiledTable(locale);
    ASSERT_NE(table, nullptr);
    const QStringList kept = keptInEnglish(locale);
    for (const QString &key : englishTable().keys()) {
        const QString translated = describe(*table->find(key));
        const QString english = describe(*englishTable().find(key));
        if (kept.contains(key))
            EXPECT_EQ(translated, english) << locale.toStdString() << " " << key.toStdString();
        else
            EXPECT_NE(translated, english) << locale.toStdString() << " " << key.toStdString() << " is still English";
        EXPECT_FALSE(translated.trimmed().isEmpty()) << key.toStdString();
    }
}

TEST_P(TranslatedTable, CountMessagesHaveTheFormsOfTheLanguage)
{
    const QString locale = QString::fromLatin1(GetParam());
    const auto table = compiledTable(locale);
    ASSERT_NE(table, nullptr);
    const std::set<PluralCategory> expected = locale == u"ru"
        ? std::set{PluralCategory::One, PluralCategory::Few, PluralCategory::Many, PluralCategory::Other}
        : std::set{PluralCategory::Other};
    for (const QString &key : table->keys()) {
        const MessageEntry *entry = table->find(key);
        if (entry->kind != MessageEntry::Kind::Plural)
            continue;
        std::set<PluralCategory> forms;
        for (const auto &[category, form] : entry->forms)
            forms.insert(category);
        EXPECT_EQ(forms, expected) << key.toStdString();
    }
}

// Every getter and method reaches its own key: under each locale it gives that table's
// entry, never the English text it carries as a default.
// Plain function pointers: a thousand std::function instantiations made
// this file one of the slowest of the build to compile.
struct Accessor {
    const char *key;
    QString (*call)(const AppLocalizations &);
    QString (*expected)(const MessageTable &);
};

QString accessorValue()
{
    return QStringLiteral("«v»");
}

std::vector<Accessor> allAccessors()
{
    std::vector<Accessor> accessors;
#define FIXED(name, key)                                                                     \
    accessors.push_back({key, [](const AppLocalizations &l) { return l.name(); },            \
                         [](const MessageTable &t) { return t.find(QStringLiteral(key))->text; }});
#define TEXT(name, key)                                                                      \
    accessors.push_back({key, [](const AppLocalizations &l) { return l.name(accessorValue()); }, \
                         [](const MessageTable &t) { return t.find(QStringLiteral(key))->format.apply(accessorValue()); }});
#define COUNT(name, key)                                                                     \
    accessors.push_back({key, [](const AppLocalizations &l) { return l.name(3); },           \
                         [](const MessageTable &t) {                                         \
                             return MessageTable::applyCount(*t.find(QStringLiteral(key)), 3, t.localeName()); \
                         }});
    QUORVEL_L10N_FIXED_TEXTS(FIXED)
    QUORVEL_L10N_TEXT_MESSAGES(TEXT)
    QUORVEL_L10N_COUNT_MESSAGES(COUNT)
#undef FIXED
#undef TEXT
#undef COUNT
    return accessors;
}

TEST_P(TranslatedTable, EveryGetterAndMethodGivesThisTablesEntry)
{
    const QString locale = QString::fromLatin1(GetParam());
    const AppLocalizations l10n = AppLocalizations::load(localeIdFromName(locale));
    const auto table = compiledTable(locale);
    const std::vector<Accessor> accessors = allAccessors();
    ASSERT_EQ(accessors.size(), 367u + 18u);
    for (const Accessor &accessor : accessors)
        EXPECT_EQ(accessor.call(l10n), accessor.expected(*table)) << locale.toStdString() << " " << accessor.key;
}

INSTANTIATE_TEST_SUITE_P(Locales, TranslatedTable, ::testing::Values("ja", "ru", "zh_CN"));

TEST_F(L10nCatalogue, GettersCarryTheEnglishTextsWithoutAnyTable)
{
    // Nothing loaded: every getter and method gives its English text.
    const AppLocalizations l10n;
    const auto english = compiledTable(QStringLiteral("en"));
    for (const Accessor &accessor : allAccessors())
        EXPECT_EQ(accessor.call(l10n), accessor.expected(*english)) << accessor.key;
}

TEST_F(L10nCatalogue, QuotedFixedTextsAreExact)
{
    const auto rows = readFixture(QStringLiteral("fixed_texts.json"));
    ASSERT_FALSE(rows.empty());
    for (const auto &row : rows) {
        const QString locale = qs(row["locale"]);
        const QString key = qs(row["key"]);
        AppLocalizations::load(localeIdFromName(locale));
        EXPECT_EQ(AppLocalizations::lookup(key), qs(row["text"])) << locale.toStdString() << " " << key.toStdString();
    }
}

TEST_F(L10nCatalogue, LatinTermsStayInLatinScript)
{
    struct Case {
        const char *locale;
        const char *key;
        const char *term;
    };
    const Case cases[] = {
        {"ja", "dnsMode", "DNS"},           {"ru", "dnsMode", "DNS"},          {"zh_CN", "dnsMode", "DNS"},
        {"ja", "preferH3Desc", "DOH"},      {"ru", "preferH3Desc", "HTTP/3"},  {"zh_CN", "preferH3Desc", "http/3"},
        {"zh_CN", "detectionTip", "api"},   {"ja", "detectionTip", "API"},     {"ru", "ipv6Desc", "IPv6"},
        {"ja", "disableUDP", "UDP"},        {"ru", "tcpConcurrent", "TCP"},    {"zh_CN", "ruleActionIpAsnDesc", "ASN"},
        {"ja", "ruleActionDscpDesc", "DSCP"}, {"ja", "vpnEnableDesc", "VpnService"}, {"ru", "addressHelp", "WebDAV"},
        {"ja", "loopbackDesc", "UWP"},      {"ja", "fakeipFilter", "Fakeip"},  {"ja", "geoipCode", "GeoIP"},
        {"ru", "geoipCode", "Geoip"},       {"zh_CN", "geoipCode", "Geoip"},   {"ru", "ruleActionGeositeDesc", "Geosite"},
        {"ja", "redirPort", "Redir"},       {"zh_CN", "socksPort", "Socks"},   {"ru", "tproxyPort", "Tproxy"},
        {"ja", "ruleActionIpCidr6Desc", "IP-CIDR6"}, {"zh_CN", "respectRulesDesc", "proxy-server-nameserver"},
        {"ru", "ruleActionRuleSetDesc", "rule-providers"}, {"ja", "ruleActionAndDesc", "AND"},
        {"ru", "ruleActionOrDesc", "OR"},   {"zh_CN", "ruleActionNotDesc", "NOT"}, {"ja", "ruleActionUidDesc", "Linux"},
        {"ru", "ruleActionProcessNameDesc", "Android"}, {"zh_CN", "externalControllerDesc", "Clash"},
        {"ja", "allowLanDesc", "LAN"},      {"ru", "qrcode", "QR"},            {"ja", "ipcidr", "IPCIDR"},
        {"ja", "geodataLoader", "Geo"},     {"zh_CN", "invalidSubRule", "SUB_RULE"}, {"ru", "loopback", "Loopback"},
        {"ru", "useHosts", "hosts"},        {"ru", "hostsDesc", "Hosts"},      {"zh_CN", "hostsDesc", "Hosts"},
        {"zh_CN", "excludeSsids", "SSIDs"}, {"ja", "addSsid", "SSID"},         {"ru", "addSsid", "SSID"},
        {"ja", "ruleActionNetworkDesc", "TCP"}, {"zh_CN", "urlDesc", "URL"},  {"ru", "allowBypass", "VPN"},
    };
    for (const Case &c : cases) {
        const auto table = compiledTable(QString::fromLatin1(c.locale));
        ASSERT_NE(table, nullptr) << c.locale;
        const MessageEntry *entry = table->find(QString::fromLatin1(c.key));
        ASSERT_NE(entry, nullptr) << c.key;
        EXPECT_TRUE(describe(*entry).contains(QString::fromLatin1(c.term)))
            << c.locale << " " << c.key << " lacks " << c.term << ": " << describe(*entry).toStdString();
    }
}

TEST(L10nMessageTable, RejectsDataThatIsNoTable)
{
    struct Case {
        const char *name;
        const char *json;
    };
    const Case cases[] = {
        {"not JSON", R"({"a": )"},
        {"not an object", R"(["a"])"},
        {"keys out of order", R"({"b": "B", "a": "A"})"},
        {"repeated key", R"({"a": "A", "a": "B"})"},
        {"unknown shape", R"({"a": 1})"},
        {"format without a place", R"({"a": {"format": "no place"}})"},
        {"count without other", R"({"a": {"plural": {"one": "1 thing"}}})"},
        {"unknown plural category", R"({"a": {"plural": {"lots": "x", "other": "{count} things"}}})"},
        {"two shapes at once", R"({"a": {"format": "{value}", "plural": {"other": "{count}"}}})"},
    };
    for (const Case &c : cases)
        EXPECT_THROW((void)MessageTable::fromJson(QStringLiteral("xx"), QByteArray(c.json)), MessageTableError) << c.name;
    EXPECT_NO_THROW((void)MessageTable::fromJson(QStringLiteral("xx"),
                                                 QByteArray(R"({"A": "x", "_b": "y", "a": {"format": "{value}!"}})")));
}

} // namespace
} // namespace quorvel::l10n
