// The profiles rules as tables: the form's and the import dialog's validators,
// the interval read from its text and what is stored when it cannot be read,
// the export file name, a card's usage line, the column count and the reorder move.
#include "views/profiles/profile_rules.h"

#include <gtest/gtest.h>

using namespace quorvel::profiles;
using namespace std::chrono_literals;

namespace {
class ProfileRulesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        quorvel::l10n::AppLocalizations::load(quorvel::l10n::LocaleId{"en", std::nullopt, std::nullopt});
    }
    quorvel::l10n::AppLocalizations messages = quorvel::l10n::currentAppLocalizations();
};

std::string verdictText(const Verdict &v)
{
    return v ? v->toStdString() : std::string("<valid>");
}
} // namespace

TEST_F(ProfileRulesTest, FormValidators)
{
    using Validator = Verdict (*)(const QString &, const quorvel::l10n::AppLocalizations &);
    struct Case { const char *field; Validator check; const char *text; const char *expected; };
    const Case cases[] = {
        {"name", validateName, "", "Please input the profile name"},
        {"name", validateName, " ", "<valid>"},
        {"name", validateName, "Work", "<valid>"},
        {"url", validateUrl, "", "Please input the profile URL"},
        {"url", validateUrl, "   ", "Please input a valid profile URL"},
        {"url", validateUrl, "example.com/sub", "Please input a valid profile URL"},
        {"url", validateUrl, "file:///tmp/a.yaml", "Please input a valid profile URL"},
        {"url", validateUrl, "https://", "Please input a valid profile URL"},
        {"url", validateUrl, "https://example.com/sub?token=1", "<valid>"},
        {"url", validateUrl, "ftp://127.0.0.1/a.yaml", "<valid>"},
        {"import", validateImportUrl, "", "cannot be empty"},
        {"import", validateImportUrl, "  ", "must be a url"},
        {"import", validateImportUrl, "file:///tmp/a.yaml", "must be a url"},
        {"import", validateImportUrl, "http:///path", "must be a url"},
        {"import", validateImportUrl, "ftp://host/a", "<valid>"},
        {"import", validateImportUrl, "http://127.0.0.1:8080/sub", "<valid>"},
        {"interval", validateInterval, "", "Please enter the auto update interval time"},
        {"interval", validateInterval, "60", "<valid>"},
        {"interval", validateInterval, "1", "<valid>"},
        {"interval", validateInterval, "+5", "<valid>"},
        {"interval", validateInterval, " 15 ", "<valid>"},
        {"interval", validateInterval, "0", "Please input a valid interval time format"},
        {"interval", validateInterval, "-5", "Please input a valid interval time format"},
        {"interval", validateInterval, "1.5", "Please input a valid interval time format"},
        {"interval", validateInterval, "abc", "Please input a valid interval time format"},
        {"interval", validateInterval, " ", "Please input a valid interval time format"},
        {"interval", validateInterval, "99999999999999999999", "Please input a valid interval time format"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(verdictText(c.check(QString::fromUtf8(c.text), messages)), c.expected)
            << c.field << " \"" << c.text << "\"";
    }
}

TEST_F(ProfileRulesTest, IntervalRules)
{
    struct Case { const char *text; std::optional<qint64> minutes; std::chrono::microseconds stored; };
    const auto previous = std::chrono::microseconds(24h);
    const Case cases[] = {
        {"60", 60, 1h},
        {"1", 1, 1min},
        {"+2", 2, 2min},
        {"1440", 1440, 24h},
        {"153722867280", 153722867280, std::chrono::minutes(153722867280)}, // the largest that fits
        {"153722867281", std::nullopt, previous},
        {"0", std::nullopt, previous},
        {"-5", std::nullopt, previous},
        {"1.5", std::nullopt, previous},
        {"abc", std::nullopt, previous},
        {"", std::nullopt, previous},
        {"+", std::nullopt, previous},
        {"٣", std::nullopt, previous}, // digits of other scripts are not read
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(parseIntervalMinutes(text), c.minutes) << c.text;
        EXPECT_EQ(storedInterval(text, previous), c.stored) << c.text;
    }
    struct TextCase { std::chrono::microseconds interval; const char *text; };
    const TextCase texts[] = {{24h, "1440"}, {1min, "1"}, {90s, "1"}, {0us, "0"}};
    for (const TextCase &c : texts)
        EXPECT_EQ(intervalText(c.interval).toStdString(), c.text) << c.interval.count();
}

TEST_F(ProfileRulesTest, ExportFileName)
{
    struct Case { const char *label; const char *expected; };
    const Case cases[] = {
        {"Work", "Work"},
        {"../../etc/passwd", "....etcpasswd"},
        {"a\\b/c", "abc"},
        {"line\nbreak\ttab\x7f", "linebreaktab"},
        {"/", "7"},
        {"..", "7"},
        {" . ", "7"},
        {"", "7"},
        {"订阅 · 家", "订阅 · 家"},
        {"name.yaml", "name.yaml"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(exportFileName(QString::fromUtf8(c.label), QStringLiteral("7")).toStdString(), c.expected)
            << c.label;
    }
}

TEST_F(ProfileRulesTest, CardSubscription)
{
    constexpr qint64 gib = 1024LL * 1024 * 1024;
    struct Case {
        const char *name;
        const char *url;
        std::optional<quorvel::models::SubscriptionInfo> info;
        std::optional<double> progress;
        const char *text;
    };
    const QDateTime expiry(QDate(2027, 3, 9), QTime(12, 0));
    const Case cases[] = {
        {"long term", "https://h/s", quorvel::models::SubscriptionInfo{gib, gib, 10 * gib, 0}, 0.2,
         "2GB / 10GB · Long term effective"},
        {"dated", "https://h/s", quorvel::models::SubscriptionInfo{0, 1536, 100 * gib, expiry.toSecsSinceEpoch()},
         0.0, "1.5KB / 100GB · 2027-03-09"},
        {"over quota", "https://h/s", quorvel::models::SubscriptionInfo{8 * gib, 4 * gib, 10 * gib, 0}, 1.0,
         "12GB / 10GB · Long term effective"},
        {"no quota", "https://h/s", quorvel::models::SubscriptionInfo{gib, gib, 0, 0}, std::nullopt, ""},
        {"no info", "https://h/s", std::nullopt, std::nullopt, ""},
        {"file profile", "", quorvel::models::SubscriptionInfo{gib, gib, 10 * gib, 0}, std::nullopt, ""},
    };
    for (const Case &c : cases) {
        quorvel::models::Profile profile;
        profile.url = QString::fromUtf8(c.url);
        profile.subscriptionInfo = c.info;
        const auto line = cardSubscription(profile, messages);
        ASSERT_EQ(line.has_value(), c.progress.has_value()) << c.name;
        if (line) {
            EXPECT_NEAR(line->progress, *c.progress, 1e-6) << c.name;
            EXPECT_EQ(line->text.toStdString(), c.text) << c.name;
        }
    }
}

TEST(ProfileRules, ColumnsAndMoves)
{
    struct Columns { double width; int count; };
    const Columns columns[] = {{0, 1}, {-10, 1}, {279, 1}, {280, 1}, {559.9, 1}, {560, 2}, {1248, 4}, {368, 1}};
    for (const Columns &c : columns)
        EXPECT_EQ(columnCount(c.width), c.count) << c.width;

    struct Move { qsizetype from; qsizetype to; QList<int> expected; };
    const QList<int> rows{1, 2, 3};
    const Move moves[] = {
        {0, 3, {2, 3, 1}},
        {2, 0, {3, 1, 2}},
        {1, 1, {1, 2, 3}},
        {1, 2, {1, 2, 3}}, // dropped just below itself
        {0, 2, {2, 1, 3}},
        {5, 0, {1, 2, 3}},
    };
    for (const Move &m : moves)
        EXPECT_EQ(moved(rows, m.from, m.to), m.expected) << m.from << "->" << m.to;
}

TEST_F(ProfileRulesTest, FileDescription)
{
    const QDateTime now(QDate(2026, 3, 1), QTime(12, 0));
    struct Case {
        qint64 size;
        QDateTime modified;
        QString text;
    };
    const QList<Case> cases{
        {0, now, QStringLiteral("0B  \u00b7  Just now")},
        {1536, now.addSecs(-120), QStringLiteral("1.5KB  \u00b7  2 minutes ago")},
        {2 * 1024 * 1024, now.addDays(-30), QStringLiteral("2MB  \u00b7  1 month ago")},
        {10, QDateTime(), QStringLiteral("10B  \u00b7  ")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fileDescription({c.size, c.modified}, messages, now), c.text) << c.size;
}
