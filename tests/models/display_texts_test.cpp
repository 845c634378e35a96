// Display texts of model values and the small helpers beside them.
#include "models/display_texts.h"

#include "l10n/app_localizations.h"

#include <gtest/gtest.h>

using namespace quorvel::models;

namespace {

TEST(TrafficShowText, UnitsAndDecimals)
{
    struct Case {
        double bytes;
        const char *shown;
    };
    const Case cases[] = {
        {0, "0B"},          {1023, "1023B"},          {1024, "1KB"},          {1536, "1.5KB"},
        {1048576, "1MB"},   {2.04 * 1024, "2KB"},     {0.04, "0B"},           {1099511627776.0, "1TB"},
        {1024.0 * 1099511627776.0, "1024TB"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TrafficShowExt::show(NumExt::traffic(c.bytes)), QString::fromUtf8(c.shown)) << c.bytes;
    EXPECT_EQ(NumExt::traffic(1536), (TrafficShow{QStringLiteral("1.5"), QStringLiteral("KB")}));
    EXPECT_EQ(NumExt::fixed(10.0), QStringLiteral("10"));
}

TEST(TrafficDesc, UpThenDown)
{
    Traffic traffic;
    traffic.up = qint64(0);
    traffic.down = qint64(1536);
    EXPECT_EQ(TrafficExt::desc(traffic), QStringLiteral("0B ↑ 1.5KB ↓"));
}

TEST(ConnectionTexts, ProgressAndDesc)
{
    struct Case {
        const char *process;
        qint64 uid;
        const char *host;
        const char *ip;
        const char *progress;
        const char *desc;
    };
    const Case cases[] = {
        {"chrome", 0, "", "1.2.3.4", "chrome", "tcp://1.2.3.4:443"},
        {"chrome", 1000, "a.com", "1.2.3.4", "chrome(1000)", "tcp://a.com/1.2.3.4:443"},
        {"", 0, "a.com", "", "", "tcp://a.com:443"},
        {" sshd ", 0, "", "", "sshd", "tcp://:443"},
    };
    for (const auto &c : cases) {
        TrackerInfo info;
        info.metadata.network = QStringLiteral("tcp");
        info.metadata.process = QString::fromUtf8(c.process);
        info.metadata.uid = c.uid;
        info.metadata.host = QString::fromUtf8(c.host);
        info.metadata.destinationIP = QString::fromUtf8(c.ip);
        info.metadata.destinationPort = QStringLiteral("443");
        EXPECT_EQ(TrackerInfoExt::progressText(info), QString::fromUtf8(c.progress)) << c.process;
        EXPECT_EQ(TrackerInfoExt::desc(info), QString::fromUtf8(c.desc)) << c.host;
    }
}

TEST(RuleActionDescriptions, EnglishTexts)
{
    const auto messages = quorvel::l10n::AppLocalizations::load(quorvel::l10n::LocaleId{QStringLiteral("en"), {}, {}});
    const std::pair<RuleAction, const char *> cases[] = {
        {RuleAction::DOMAIN, "Match full domain"},
        {RuleAction::DOMAIN_SUFFIX, "Match domain suffix"},
        {RuleAction::DOMAIN_REGEX, "Wildcard match, only supports * and ? wildcards"},
        {RuleAction::IP_CIDR6, "Match IP address range, IP-CIDR6 is just an alias"},
        {RuleAction::SRC_IP_ASN, "Match source IP's ASN"},
        {RuleAction::PROCESS_NAME_REGEX, "Match using process name regex, matches package name on Android"},
        {RuleAction::DSCP, "Match DSCP mark (tproxy udp inbound only)"},
        {RuleAction::SUB_RULE, "Match to sub-rule, pay attention to the use of parentheses"},
        {RuleAction::MATCH, "Match all requests, no conditions needed"},
    };
    for (const auto &[action, text] : cases)
        EXPECT_EQ(RuleActionExt::getDesc(action, messages), QString::fromUtf8(text)) << enumText(action);
    // every type has a message of its own
    QSet<QString> texts;
    for (const RuleAction action : enumValues<RuleAction>()) {
        const QString text = RuleActionExt::getDesc(action, messages);
        EXPECT_NE(text, RuleActionExt::descKey(action)) << enumText(action);
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), qsizetype(enumCount<RuleAction>()));
}

TEST(WindowSize, RestoreBounds)
{
    struct Case {
        double width;
        double height;
        QSizeF expected;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {380, 400, QSizeF(380, 400)},   {379, 400, QSizeF(820, 780)},   {2400, 1800, QSizeF(2400, 1800)},
        {2400, 1801, QSizeF(820, 780)}, {2401, 900, QSizeF(820, 780)},  {380, 399, QSizeF(820, 780)},
        {0, 0, QSizeF(820, 780)},       {1000, 700, QSizeF(1000, 700)},
    };
    for (const auto &c : cases) {
        WindowProps props;
        props.width = c.width;
        props.height = c.height;
        EXPECT_EQ(WindowPropsExt::size(props), c.expected) << c.width << "x" << c.height;
    }
    WindowProps unknown;
    unknown.width = nan;
    unknown.height = 500;
    const QSizeF kept = WindowPropsExt::size(unknown);
    EXPECT_TRUE(std::isnan(kept.width()));
    EXPECT_EQ(kept.height(), 500);
}

TEST(RandomText, LengthAndAlphabet)
{
    for (int run = 0; run < 200; ++run) {
        const QString text = Utils::generateRandomString();
        ASSERT_GE(text.size(), 20);
        ASSERT_LE(text.size(), 200);
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            const bool ascii = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
            ASSERT_TRUE(ascii || (u >= 0x4E00 && u <= 0x9FA5)) << int(u);
        }
    }
}

} // namespace
