#include "l10n/app_localizations.h"
#include "l10n/locale_names.h"
#include "l10n/message_registry.h"
#include "l10n_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quorvel::l10n {
namespace {

LocaleId id(const char *language, std::optional<const char *> script = std::nullopt,
            std::optional<const char *> country = std::nullopt)
{
    LocaleId locale{QString::fromLatin1(language), std::nullopt, std::nullopt};
    if (script)
        locale.script = QString::fromLatin1(*script);
    if (country)
        locale.country = QString::fromLatin1(*country);
    return locale;
}

class L10nLocale : public ::testing::Test
{
protected:
    void SetUp() override { MessageRegistry::instance().resetForTesting(); }
    void TearDown() override { MessageRegistry::instance().resetForTesting(); }
};

TEST(L10nLocaleNames, NamesOfLocales)
{
    struct Case {
        LocaleId locale;
        const char *name;
    };
    const Case cases[] = {
        {id("en"), "en"},
        {id("zh", std::nullopt, "CN"), "zh_CN"},
        {id("zh", "Hans", "CN"), "zh_Hans_CN"},
        {id("sr", "Latn"), "sr_Latn"},
        {id("zh", "Hans", ""), "zh"}, // a present but empty country asks for the language alone
    };
    for (const Case &c : cases)
        EXPECT_EQ(localeNameOf(c.locale), QString::fromLatin1(c.name)) << c.name;
    EXPECT_EQ(localeIdFromName(QStringLiteral("zh_Hans_CN")), id("zh", "Hans", "CN"));
    EXPECT_EQ(localeIdFromName(QStringLiteral("zh_CN")), id("zh", std::nullopt, "CN"));
    EXPECT_EQ(localeIdFromName(QStringLiteral("ja")), id("ja"));
}

TEST(L10nLocaleNames, CanonicalForms)
{
    struct Case {
        const char *name;
        const char *canonical;
    };
    const Case cases[] = {
        {"C", "en_ISO"},          {"en", "en"},         {"en-u", "en-u"},         {"en-us", "en_US"},
        {"en_US", "en_US"},       {"zh_Hans_CN", "zh_Hans_CN"}, {"fil-ph", "fil_PH"}, {"zh-hant", "zh_hant"},
        {"english", "english"},   {"ru_ru", "ru_RU"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(canonicalLocaleName(QString::fromLatin1(c.name)), QString::fromLatin1(c.canonical)) << c.name;
}

TEST(L10nLocaleNames, LanguagePartsAndAliases)
{
    struct Case {
        const char *name;
        const char *language;
        const char *alias;
    };
    const Case cases[] = {
        {"en_US", "en", "en_US"}, {"ZH-cn", "zh", "ZH-cn"}, {"RU", "ru", "RU"}, {"fil", "fil", "tl"},
        {"iw", "iw", "he"},       {"he", "he", "iw"},       {"in", "in", "id"}, {"nb", "nb", "no"},
        {"english", "english", "english"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(languagePartOf(QString::fromLatin1(c.name)), QString::fromLatin1(c.language)) << c.name;
        EXPECT_EQ(aliasOf(QString::fromLatin1(c.name)), QString::fromLatin1(c.alias)) << c.name;
    }
    EXPECT_EQ(candidateNames(QStringLiteral("iw_IL")),
              (QStringList{QStringLiteral("iw_IL"), QStringLiteral("iw_IL"), QStringLiteral("iw"), QStringLiteral("iw_IL"),
                           QStringLiteral("he"), QStringLiteral("iw_IL")}));
}

// A load resolves its locale to a table by the candidate names: exact, same language, or
// none; with none, getters are English and run-time keys show themselves.
TEST_F(L10nLocale, LoadResolvesExactSameLanguageAndUnknownLocales)
{
    struct Case {
        LocaleId locale;
        const char *current;
        bool found;
        const char *registered;
        const char *cancel; // a getter
        const char *rule;   // a run-time key
    };
    const Case cases[] = {
        {id("en", std::nullopt, "US"), "en_US", true, "en", "Cancel", "Rule"},
        {id("ja"), "ja", true, "ja", "キャンセル", "ルール"},
        {id("ja", std::nullopt, "JP"), "ja_JP", true, "ja", "キャンセル", "ルール"},
        {id("ru", std::nullopt, "RU"), "ru_RU", true, "ru", "Отмена", "Правило"},
        {id("zh", std::nullopt, "CN"), "zh_CN", true, "zh_CN", "取消", "规则"},
        {id("zh"), "zh", false, "", "Cancel", "rule"},
        {id("zh", std::nullopt, "TW"), "zh_TW", false, "", "Cancel", "rule"},
        {id("zh", "Hans", "CN"), "zh_Hans_CN", false, "", "Cancel", "rule"},
        {id("de", std::nullopt, "DE"), "de_DE", false, "", "Cancel", "rule"},
    };
    for (const Case &c : cases) {
        MessageRegistry::instance().resetForTesting();
        const AppLocalizations l10n = AppLocalizations::load(c.locale);
        EXPECT_EQ(AppLocalizations::currentLocaleName(), QString::fromLatin1(c.current));
        EXPECT_EQ(MessageRegistry::instance().exists(), c.found) << c.current;
        EXPECT_EQ(MessageRegistry::instance().registeredNames().join(u','), QString::fromLatin1(c.registered));
        EXPECT_EQ(l10n.cancel(), QString::fromUtf8(c.cancel)) << c.current;
        EXPECT_EQ(AppLocalizations::lookup(QStringLiteral("rule")), QString::fromUtf8(c.rule)) << c.current;
    }
}

TEST_F(L10nLocale, SwitchingKeepsEveryRegisteredTableOnce)
{
    AppLocalizations::load(id("en", std::nullopt, "US"));
    AppLocalizations::load(id("en"));
    AppLocalizations::load(id("zh", std::nullopt, "CN"));
    EXPECT_EQ(AppLocalizations::lookup(QStringLiteral("global")), QStringLiteral("全局"));
    AppLocalizations::load(id("de", std::nullopt, "DE"));
    EXPECT_EQ(currentAppLocalizations().confirm(), QStringLiteral("Confirm"));
    EXPECT_EQ(currentAppLocalizations().existsTip(QStringLiteral("Name")), QStringLiteral("Current Name already exists"));
    AppLocalizations::load(id("en"));
    EXPECT_EQ(MessageRegistry::instance().registeredNames(), (QStringList{QStringLiteral("en"), QStringLiteral("zh_CN")}));
    EXPECT_EQ(AppLocalizations::lookup(QStringLiteral("zh_CN")), QStringLiteral("Simplified Chinese"));
    EXPECT_EQ(AppLocalizations::lookup(QStringLiteral("Default")), QStringLiteral("Default"));
}

TEST_F(L10nLocale, TextsBeforeAnyLoadAreEnglishAndTheGlobalAccessorFails)
{
    EXPECT_THROW((void)currentAppLocalizations(), std::logic_error);
    const AppLocalizations l10n;
    EXPECT_EQ(l10n.tip(), QStringLiteral("tip"));
    EXPECT_EQ(l10n.minutesAgo(1), QStringLiteral("1 minute ago"));
    EXPECT_EQ(AppLocalizations::lookup(QStringLiteral("rule")), QStringLiteral("rule"));
    EXPECT_FALSE(AppLocalizations::initializeMessages(QStringLiteral("de_DE")));
    EXPECT_FALSE(MessageRegistry::instance().exists());
    EXPECT_TRUE(AppLocalizations::initializeMessages(QStringLiteral("ja_JP")));
    EXPECT_EQ(MessageRegistry::instance().registeredNames(), QStringList{QStringLiteral("ja")});
}

TEST(L10nDelegate, SupportsEveryLocaleOfASupportedLanguage)
{
    struct Case {
        LocaleId locale;
        bool supported;
    };
    const Case cases[] = {
        {id("zh", std::nullopt, "TW"), true}, {id("zh", "Hant", "HK"), true}, {id("en", std::nullopt, "GB"), true},
        {id("ja"), true},                     {id("ru", std::nullopt, "UA"), true}, {id("de"), false},
        {id("pt", std::nullopt, "BR"), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AppLocalizationDelegate::isSupported(c.locale), c.supported) << localeNameOf(c.locale).toStdString();
    EXPECT_FALSE(AppLocalizationDelegate::shouldReload());
}

TEST(L10nDelegate, ResolvesPreferredLocalesToASupportedOne)
{
    const QList<LocaleId> supported = AppLocalizations::supportedLocales();
    ASSERT_EQ(supported.size(), 4);
    EXPECT_EQ(supported.at(3), id("zh", std::nullopt, "CN"));
    struct Case {
        const char *name;
        QList<LocaleId> preferred;
        LocaleId resolved;
    };
    const Case cases[] = {
        {"exact", {id("zh", std::nullopt, "CN")}, id("zh", std::nullopt, "CN")},
        {"exact language", {id("ja")}, id("ja")},
        {"same language", {id("zh", std::nullopt, "TW")}, id("zh", std::nullopt, "CN")},
        {"same language, script", {id("zh", "Hans", "SG")}, id("zh", std::nullopt, "CN")},
        {"country dropped", {id("en", std::nullopt, "US")}, id("en")},
        {"first preference wins", {id("ru", std::nullopt, "RU"), id("en")}, id("ru")},
        {"skips unknown", {id("de", std::nullopt, "DE"), id("ja", std::nullopt, "JP")}, id("ja")},
        {"unknown", {id("de", std::nullopt, "DE")}, id("en")},
        {"nothing preferred", {}, id("en")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(resolveLocale(c.preferred, supported), c.resolved) << c.name;
}

} // namespace
} // namespace quorvel::l10n
