// The settings rules as tables: integer reading, one-line refusal of control characters,
// the keep-alive and test-URL validators, every step of the port check (conflicts by
// number) and the reading of the five ports that Submit writes.
#include "views/settings/settings_rules.h"

#include <gtest/gtest.h>

using namespace quorvel::settings;

namespace {
std::string verdictText(const Verdict &v)
{
    return v ? v->toStdString() : std::string("<valid>");
}

PortTexts portTexts(const char *mixed, const char *port, const char *socks, const char *redir,
                    const char *tproxy)
{
    return {QString::fromUtf8(mixed), QString::fromUtf8(port), QString::fromUtf8(socks),
            QString::fromUtf8(redir), QString::fromUtf8(tproxy)};
}
} // namespace

TEST(SettingsRules, ReadInteger)
{
    struct Case { const char *text; std::optional<int> value; };
    const Case cases[] = {
        {"7890", 7890},
        {"07890", 7890},
        {" 7890 ", 7890},
        {"+12", 12},
        {"-5", -5},
        {"0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"0x10", std::nullopt},
        {"1.5", std::nullopt},
        {"７８９０", std::nullopt}, // full-width digits are not read as a number
    };
    for (const Case &c : cases) {
        EXPECT_EQ(readInteger(QString::fromUtf8(c.text)), c.value) << c.text;
    }
}

TEST(SettingsRules, ControlCharacters)
{
    struct Case { QString text; bool refused; };
    const Case cases[] = {
        {QStringLiteral("https://example.com/generate_204"), false},
        {QStringLiteral("名前 with blanks"), false},
        {QString(), false},
        {QStringLiteral("a\tb"), true},
        {QStringLiteral("a\nb"), true},
        {QStringLiteral("a\rb"), true},
        {QString(QStringLiteral("a")) + QChar(0) + QStringLiteral("b"), true},
        {QString(QChar(0x7f)), true},
        {QString(QChar(0x85)), true},   // next line, a C1 control
        {QString(QChar(0x2028)), true}, // line separator
        {QString(QChar(0x2029)), true}, // paragraph separator
    };
    for (const Case &c : cases) {
        EXPECT_EQ(hasControlCharacters(c.text), c.refused) << c.text.toStdString();
    }
}

TEST(SettingsRules, KeepAliveInterval)
{
    struct Case { QString text; const char *verdict; };
    const Case cases[] = {
        {QStringLiteral("30"), "<valid>"},
        {QStringLiteral("-5"), "<valid>"}, // any integer, no range
        {QStringLiteral("0"), "<valid>"},
        {QString(), "Interval cannot be empty"},
        {QStringLiteral("abc"), "Interval must be a number"},
        {QStringLiteral("3.5"), "Interval must be a number"},
        {QStringLiteral("30\n"), "Interval must be a number"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(verdictText(validateKeepAliveInterval(c.text)), c.verdict) << c.text.toStdString();
    }
}

TEST(SettingsRules, TestUrl)
{
    struct Case { QString text; const char *verdict; };
    const Case cases[] = {
        {QStringLiteral("https://www.gstatic.com/generate_204"), "<valid>"},
        {QStringLiteral("http://127.0.0.1:8080/x"), "<valid>"},
        {QString(), "Test url cannot be empty"},
        {QStringLiteral("example.com"), "Test url must be a url"},
        {QStringLiteral("https://exa\tmple.com/"), "Test url must be a url"},
        {QStringLiteral("https://example.com/\n"), "Test url must be a url"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(verdictText(validateTestUrl(c.text)), c.verdict) << c.text.toStdString();
    }
    SettingsRules facade;
    EXPECT_TRUE(facade.testUrl(facade.testUrlDefault()).isEmpty());
}

TEST(SettingsRules, PortField)
{
    struct Case { PortField field; PortTexts texts; const char *verdict; };
    const Case cases[] = {
        {PortField::mixed, portTexts("7890", "0", "0", "0", "0"), "<valid>"},
        {PortField::mixed, portTexts("1024", "0", "0", "0", "0"), "<valid>"},
        {PortField::mixed, portTexts("49151", "0", "0", "0", "0"), "<valid>"},
        {PortField::mixed, portTexts("1023", "0", "0", "0", "0"), "Mixed Port must be between 1024 and 49151"},
        {PortField::mixed, portTexts("49152", "0", "0", "0", "0"), "Mixed Port must be between 1024 and 49151"},
        {PortField::mixed, portTexts("0", "0", "0", "0", "0"), "Mixed Port must be between 1024 and 49151"},
        {PortField::mixed, portTexts("", "0", "0", "0", "0"), "Mixed Port cannot be empty"},
        {PortField::mixed, portTexts("abc", "0", "0", "0", "0"), "Mixed Port must be a number"},
        {PortField::mixed, portTexts("78\t90", "0", "0", "0", "0"), "Mixed Port must be a number"},
        {PortField::socks, portTexts("7890", "0", "0", "0", "0"), "<valid>"}, // several zeros never clash
        {PortField::socks, portTexts("7890", "0", "1023", "0", "0"), "Socks Port must be between 1024 and 49151"},
        {PortField::port, portTexts("7890", "", "0", "0", "0"), "Port cannot be empty"},
        {PortField::redir, portTexts("7890", "0", "0", "x", "0"), "Redir Port must be a number"},
        {PortField::tproxy, portTexts("7890", "0", "0", "0", "65535"), "Tproxy Port must be between 1024 and 49151"},
        // Conflicts compare the numbers, whichever field holds them and whether shown or not.
        {PortField::mixed, portTexts("7890", "0", "7890", "0", "0"), "Please enter a different port"},
        {PortField::socks, portTexts("7890", "0", "7890", "0", "0"), "Please enter a different port"},
        {PortField::mixed, portTexts(" 7890", "0", "7890", "0", "0"), "Please enter a different port"},
        {PortField::mixed, portTexts("07890", "0", "7890", "0", "0"), "Please enter a different port"},
        {PortField::tproxy, portTexts("7890", "0", "0", "0", "+7890"), "Please enter a different port"},
        {PortField::mixed, portTexts("7890", "7891", "7892", "7893", "7894"), "<valid>"},
        // A text that is no number conflicts with nothing.
        {PortField::mixed, portTexts("7890", "abc", "0", "0", "0"), "<valid>"},
    };
    for (const Case &c : cases) {
        const auto i = static_cast<std::size_t>(c.field);
        EXPECT_EQ(verdictText(validatePort(c.field, c.texts)), c.verdict) << c.texts[i].toStdString();
    }
}

TEST(SettingsRules, ReadPortsForSubmit)
{
    using Ports = std::array<int, portFieldCount>;
    struct Case { PortTexts texts; std::optional<Ports> ports; };
    const Case cases[] = {
        {portTexts("7890", "0", "0", "0", "0"), Ports{7890, 0, 0, 0, 0}},
        {portTexts("07890", " 1080 ", "0", "0", "0"), Ports{7890, 1080, 0, 0, 0}},
        // A hidden field left with letters stops Submit before anything is written.
        {portTexts("7890", "0", "abc", "0", "0"), std::nullopt},
        {portTexts("7890", "0", "0", "", "0"), std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(readPorts(c.texts), c.ports) << c.texts[0].toStdString();
    }
}

TEST(SettingsRules, QmlFacade)
{
    SettingsRules rules;
    const QStringList texts{QStringLiteral("7890"), QStringLiteral("0"), QStringLiteral("07890"),
                            QStringLiteral("0"), QStringLiteral("0")};
    EXPECT_EQ(rules.port(0, texts), QStringLiteral("Please enter a different port"));
    EXPECT_TRUE(rules.port(1, texts).isEmpty());
    EXPECT_TRUE(rules.port(5, texts).isEmpty());
    EXPECT_TRUE(rules.port(-1, texts).isEmpty());
    EXPECT_EQ(rules.ports(texts), (QVariantList{7890, 0, 7890, 0, 0}));
    EXPECT_TRUE(rules.ports({QStringLiteral("x")}).isEmpty());
    EXPECT_EQ(rules.integer(QStringLiteral("030")), QVariant(30));
    EXPECT_FALSE(rules.integer(QStringLiteral("x")).isValid());
    EXPECT_FALSE(rules.oneLine(QStringLiteral("a\nb")));
    EXPECT_EQ(rules.mixedDefault(), 7890);
}

TEST(SettingsRules, DnsTextRowsRefuseControlCharacters)
{
    // The three text rows of the DNS page, each judged under its own title.
    struct Case { const char *title; QString text; const char *verdict; };
    const Case cases[] = {
        {"Listen", QStringLiteral("0.0.0.0:1053"), "<valid>"},
        {"Listen", QStringLiteral("  0.0.0.0:1053  "), "<valid>"},
        {"Listen", QStringLiteral("0.0.0.0:1053\n"), "Listen must be a single line"},
        {"Listen", QStringLiteral("\t"), "Listen must be a single line"},
        {"Listen", QString(), "Listen cannot be empty"},
        {"Fakeip range", QStringLiteral("198.18.0.1/16"), "<valid>"},
        {"Fakeip range", QStringLiteral("198.18.0.1/16\r\n10.0.0.0/8"), "Fakeip range must be a single line"},
        {"Fakeip range", QString(QChar(0)), "Fakeip range must be a single line"},
        {"Fakeip range", QString(), "Fakeip range cannot be empty"},
        {"Geoip code", QStringLiteral("CN"), "<valid>"},
        {"Geoip code", QStringLiteral("C") + QChar(0x2028) + QStringLiteral("N"), "Geoip code must be a single line"},
        {"Geoip code", QStringLiteral("CN") + QChar(0x2029), "Geoip code must be a single line"},
        {"Geoip code", QStringLiteral("C") + QChar(0x85) + QStringLiteral("N"), "Geoip code must be a single line"},
        {"Geoip code", QStringLiteral("\x1b[0m"), "Geoip code must be a single line"},
        {"Geoip code", QString(), "Geoip code cannot be empty"},
    };
    SettingsRules facade;
    for (const Case &c : cases) {
        const QString title = QString::fromUtf8(c.title);
        EXPECT_EQ(verdictText(validateRequired(c.text, title)), c.verdict) << c.title << " " << c.text.toStdString();
        EXPECT_EQ(facade.required(c.text, title), validateRequired(c.text, title).value_or(QString())) << c.title;
    }
}

TEST(SettingsRules, RequiredTextAndGeoUrl)
{
    struct Required { QString text; const char *verdict; };
    const Required required[] = {
        {QStringLiteral("0.0.0.0:1053"), "<valid>"},
        {QStringLiteral("   "), "<valid>"}, // blanks count as text and are kept
        {QStringLiteral("x"), "<valid>"},
        {QString(), "Listen cannot be empty"},
    };
    for (const Required &c : required) {
        EXPECT_EQ(verdictText(validateRequired(c.text, QStringLiteral("Listen"))), c.verdict) << c.text.toStdString();
    }

    struct Url { const char *text; bool stored; };
    const Url urls[] = {
        {"https://example.com/geosite.dat", true},
        {"http://127.0.0.1:8080/geoip.dat", true},
        {"ftp://files.example.com/asn.mmdb", true},
        {"   ", false},
        {"https://", false},
        {"file:///etc/hostname", false},
        {"example.com/geoip.dat", false},
        {"https://example.com/a\nb", false},
        {"https://example.com/\t", false},
    };
    for (const Url &c : urls) {
        EXPECT_EQ(isGeoUrl(QString::fromUtf8(c.text)), c.stored) << c.text;
    }
    SettingsRules facade;
    const QVariantMap defaults = facade.defaultGeoUrls();
    EXPECT_EQ(defaults.keys(), (QStringList{"asn", "geoip", "geosite", "mmdb"}));
    for (const QVariant &url : defaults) {
        EXPECT_TRUE(isGeoUrl(url.toString())) << url.toString().toStdString();
    }
    const QVariantMap dns = facade.defaultDns().toMap();
    EXPECT_EQ(dns.value(QStringLiteral("listen")).toString(), QStringLiteral("0.0.0.0:1053"));
    EXPECT_TRUE(dns.value(QStringLiteral("fallbackFilter")).toMap().contains(QStringLiteral("geoipCode")));
}
