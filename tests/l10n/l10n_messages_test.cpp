#include "l10n/app_localizations.h"
#include "l10n/message_registry.h"
#include "l10n/plural_rules.h"
#include "l10n_test_support.h"

#include <gtest/gtest.h>

namespace quorvel::l10n {
namespace {

using testing::qs;
using testing::readFixture;

class L10nMessages : public ::testing::Test
{
protected:
    void SetUp() override { MessageRegistry::instance().resetForTesting(); }
    void TearDown() override { MessageRegistry::instance().resetForTesting(); }
};

// Parameterised messages in all four languages: the fixture holds one row per message and
// language, plus empty values and values that look like placeholders (inserted unchanged).
TEST_F(L10nMessages, TextMessagesInsertTheValue)
{
    const auto rows = readFixture(QStringLiteral("messages.json"))["textMessages"];
    ASSERT_GE(rows.size(), 60u);
    for (const auto &row : rows) {
        const QString locale = qs(row["locale"]);
        const QString key = qs(row["key"]);
        const AppLocalizations l10n = AppLocalizations::load(localeIdFromName(locale));
        EXPECT_EQ(l10n.format(key, qs(row["value"])), qs(row["text"])) << locale.toStdString() << " " << key.toStdString();
    }
}

// Count messages, including the Russian plural edges and locales without a table.
TEST_F(L10nMessages, CountMessagesChooseTheFormOfTheCount)
{
    const auto rows = readFixture(QStringLiteral("messages.json"))["countMessages"];
    ASSERT_FALSE(rows.empty());
    for (const auto &row : rows) {
        const QString locale = qs(row["locale"]);
        const QString key = qs(row["key"]);
        const AppLocalizations l10n = AppLocalizations::load(localeIdFromName(locale));
        EXPECT_EQ(l10n.count(key, row["count"].get<double>()), qs(row["text"]))
            << locale.toStdString() << " " << key.toStdString() << " " << row["count"].dump();
    }
}

TEST_F(L10nMessages, NamedMethodsMatchTheirKeys)
{
    AppLocalizations::load({QStringLiteral("ru"), std::nullopt, std::nullopt});
    const AppLocalizations l10n;
    EXPECT_EQ(l10n.minutesAgo(21), QStringLiteral("21 минута назад"));
    EXPECT_EQ(l10n.daysAgo(111), QStringLiteral("111 дней назад"));
    EXPECT_EQ(l10n.details(l10n.connection()), QStringLiteral("Детали ") + l10n.connection());
    AppLocalizations::load({QStringLiteral("ja"), std::nullopt, std::nullopt});
    EXPECT_EQ(l10n.details(l10n.connection()), l10n.connection() + QStringLiteral("詳細"));
    AppLocalizations::load({QStringLiteral("en"), std::nullopt, std::nullopt});
    EXPECT_EQ(l10n.details(l10n.connection()), QStringLiteral("Connection details"));
    EXPECT_EQ(l10n.emptyTip(QString()).trimmed(), QStringLiteral("cannot be empty"));
    // Put directly after a number, " entries" leaves one space.
    EXPECT_EQ(QString::number(12) + l10n.entries(), QStringLiteral("12 entries"));
}

TEST_F(L10nMessages, LocationGuideHasFiveLinesTheFourthEmpty)
{
    struct Case {
        const char *locale;
        const char *thirdLine;
    };
    const Case cases[] = {
        {"en", "3. Find and check Quorvel in the right list"},
        {"ja", "3. Find and check Quorvel in the right list"},
        {"ru", "3. Find and check Quorvel in the right list"},
        {"zh_CN", "3. 在右侧列表中找到并勾选 Quorvel"},
    };
    for (const Case &c : cases) {
        const AppLocalizations l10n = AppLocalizations::load(localeIdFromName(QString::fromLatin1(c.locale)));
        const QStringList lines = l10n.format(QStringLiteral("locationPermissionGuide"), QStringLiteral("Quorvel")).split(u'\n');
        ASSERT_EQ(lines.size(), 5) << c.locale;
        EXPECT_EQ(lines.at(2), QString::fromUtf8(c.thirdLine)) << c.locale;
        EXPECT_TRUE(lines.at(3).isEmpty()) << c.locale;
    }
}

TEST(L10nPluralRules, CategoriesFollowTheLanguageRule)
{
    struct Case {
        const char *locale;
        double count;
        PluralCategory category;
    };
    const Case cases[] = {
        {"ru", 1, PluralCategory::One},     {"ru", 21, PluralCategory::One},    {"ru", 101, PluralCategory::One},
        {"ru", 11, PluralCategory::Many},   {"ru", 111, PluralCategory::Many},  {"ru", 0, PluralCategory::Many},
        {"ru", 2, PluralCategory::Few},     {"ru", 24, PluralCategory::Few},    {"ru", 12, PluralCategory::Many},
        {"ru", 14, PluralCategory::Many},   {"ru", 1.5, PluralCategory::Other}, {"ru_RU", 3, PluralCategory::Few},
        {"ru", 21.0, PluralCategory::One},  {"en", 1, PluralCategory::One},     {"en_US", 21, PluralCategory::Other},
        {"en", 1.5, PluralCategory::Other}, {"ja", 1, PluralCategory::Other},   {"zh_CN", 1, PluralCategory::Other},
        {"de", 1, PluralCategory::Other},   {"ru", -1, PluralCategory::One},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pluralCategory(QString::fromLatin1(c.locale), c.count), c.category) << c.locale << " " << c.count;
}

TEST(L10nPluralRules, ExactCountsTakeTheirOwnFormsBeforeTheRule)
{
    const MessageTable table = MessageTable::fromJson(
        QStringLiteral("xx"),
        R"({"a": {"plural": {"zero": "none", "one": "single {count}", "two": "pair", "few": "few {count}", "other": "{count} things"}}})");
    const MessageEntry &entry = *table.find(QStringLiteral("a"));
    struct Case {
        const char *rule;
        double count;
        const char *text;
    };
    const Case cases[] = {
        {"de", 0, "none"},     {"de", 1, "single 1"},   {"de", 2, "pair"},        {"de", 3, "3 things"},
        {"ru", 22, "few 22"},  {"ru", 21, "single 21"}, {"ru", 5, "5 things"},    {"ru", 2.5, "2.5 things"},
        {"en", 1.0, "single 1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MessageTable::applyCount(entry, c.count, QString::fromLatin1(c.rule)), QString::fromLatin1(c.text))
            << c.rule << " " << c.count;
}

} // namespace
} // namespace quorvel::l10n
