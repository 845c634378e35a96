#include "common/extensions.h"

#include <gtest/gtest.h>

using namespace quorvel::common;

TEST(Extensions, LocaleForString)
{
    EXPECT_EQ(Utils::getLocaleForString(std::nullopt), std::nullopt);
    EXPECT_EQ(Utils::getLocaleForString("zh_Hans_CN"), (quorvel::l10n::LocaleId{"zh", "Hans", "CN"}));
    EXPECT_EQ(Utils::getLocaleForString("zh_CN"), (quorvel::l10n::LocaleId{"zh", std::nullopt, "CN"}));
    EXPECT_EQ(Utils::getLocaleForString("ja"), (quorvel::l10n::LocaleId{"ja", std::nullopt, std::nullopt}));
    EXPECT_EQ(Utils::getLocaleForString("a_b_c_d"), std::nullopt);
}

TEST(Extensions, LocalIpChoice)
{
    using Utils::InterfaceAddresses;
    const QHostAddress v4a("192.168.1.20"), v4b("10.0.0.5"), v6("2001:db8::1");
    struct Case
    {
        QList<InterfaceAddresses> interfaces;
        const char *expected;
    };
    const std::vector<Case> cases{
        {{}, ""},
        {{{"Ethernet", {}}}, ""},
        {{{"Ethernet", {v6, v4b}}, {"Wi-Fi 2", {v6, v4a}}}, "192.168.1.20"},
        {{{"tun0", {v6}}, {"Ethernet", {v4b}}}, "10.0.0.5"},
        {{{"tun0", {v6}}}, "2001:db8::1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Utils::pickLocalIpAddress(c.interfaces), c.expected);
    EXPECT_TRUE(NetworkInterfaceExt::isWifi({"Wi-Fi 2", {}}));
    EXPECT_TRUE(NetworkInterfaceExt::isWifi({"eth0", {}}));
    EXPECT_FALSE(NetworkInterfaceExt::isWifi({"Ethernet", {}}));
}

TEST(Extensions, Texts)
{
    EXPECT_EQ(StringNullExt::takeFirstValid("   ", {std::nullopt, "  ", " x "}), "x");
    EXPECT_EQ(StringNullExt::takeFirstValid(" a ", {"b"}), "a");
    EXPECT_EQ(StringNullExt::takeFirstValid(std::nullopt, {std::nullopt}), "");
    EXPECT_EQ(StringExtension::toMd5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    const std::vector<std::pair<const char *, bool>> urls{
        {"https://example.com/a", true}, {"HTTP://example.com", true}, {"ftp://host/file", true},
        {"file:///etc/passwd", false},   {"https://", false},          {"not a url", false},
    };
    for (const auto &[text, expected] : urls)
        EXPECT_EQ(StringExtension::isUrl(text), expected) << text;
    EXPECT_TRUE(StringExtension::isSvg("icon.svg"));
    EXPECT_FALSE(StringExtension::isSvg("icon.SVG"));
    EXPECT_EQ(StringExtension::getBase64("data:image/png;base64,aGVsbG8="), QByteArray("hello"));
    EXPECT_EQ(StringExtension::getBase64("data:image/png;base64,"), std::nullopt);
    EXPECT_EQ(StringExtension::getBase64("no marker"), std::nullopt);
    EXPECT_EQ(StringExtension::getBase64("base64,@@@"), std::nullopt);
}

TEST(Extensions, Collections)
{
    const QList<int> list{1, 2, 3};
    EXPECT_EQ(ListExt::copyAndPut(list, 9, [](int v) { return v == 2; }), (QList<int>{1, 9, 3}));
    EXPECT_EQ(ListExt::copyAndPut(list, 9, [](int v) { return v == 7; }), (QList<int>{9, 1, 2, 3}));
    EXPECT_EQ(ListExt::safeLast(QList<int>{}, 5), 5);
    QList<int> many(250);
    const auto slices = ListExt::batch(many);
    ASSERT_EQ(slices.size(), 3);
    EXPECT_EQ(slices[2].size(), 50);
    EXPECT_TRUE(ListExt::batch(QList<int>{}).isEmpty());
    EXPECT_EQ(ListExt::chunks(QList<int>{1, 2, 3, 4, 5}, 3), (QList<QList<int>>{{1, 2, 3}, {4, 5}}));
    EXPECT_EQ(ListExt::chunks(QList<int>{1, 2}, 0), (QList<QList<int>>{{1}, {2}}));
    EXPECT_EQ(ListExt::fill(QList<int>{1, 2}, 4, [](qsizetype i) { return int(i * 10); }),
              (QList<int>{1, 2, 20, 30}));
    EXPECT_EQ(ListExt::separated(QList<QString>{"a", "b", "c"}, QString("x")),
              (QList<QString>{"a", "x", "b", "x", "c"}));
    const QList<double> stops{0, 10, 20};
    const std::vector<std::pair<double, qsizetype>> intervals{{15, 1}, {25, 2}, {-1, -1}, {0, 0}, {10, 1}};
    for (const auto &[x, expected] : intervals)
        EXPECT_EQ(DoubleListExt::findInterval(stops, x), expected) << x;
    EXPECT_EQ(DoubleListExt::findInterval({}, 1), -1);

    QHash<QString, std::optional<int>> cache{{"a", std::nullopt}, {"b", 2}};
    EXPECT_EQ(MapExt::updateCacheValue(cache, QString("a"), [] { return std::optional<int>(1); }), 1);
    EXPECT_EQ(MapExt::updateCacheValue(cache, QString("b"), [] { return std::optional<int>(7); }), 2);
    QSet<int> set{1};
    SetExt::addOrRemove(set, 1);
    SetExt::addOrRemove(set, 2);
    EXPECT_EQ(set, QSet<int>{2});
}

TEST(Extensions, NumbersAndDates)
{
    EXPECT_DOUBLE_EQ(NumExt::ap(10, 1.2), 11);
    EXPECT_DOUBLE_EQ(NumExt::ap(10, 3.0), 12);   // clamped to 1.4
    EXPECT_DOUBLE_EQ(NumExt::mAp(10, 1.4), 10);  // never grows
    EXPECT_DOUBLE_EQ(NumExt::mAp(10, 0.5), 9);   // clamped to 0.8
    const QDateTime t(QDate(2024, 3, 5), QTime(7, 8, 9));
    EXPECT_EQ(DateTimeExtension::show(t), "2024-03-05");
    EXPECT_EQ(DateTimeExtension::showFull(t), "2024-03-05 07:08:09");
    EXPECT_EQ(Utils::logFile(t), "Quorvel_2024-03-05.log");
    EXPECT_TRUE(DateTimeExtension::isBeforeNow(t, t.addMSecs(1)));
    EXPECT_FALSE(DateTimeExtension::isBeforeNow(t, t));

    quorvel::l10n::AppLocalizations::load(quorvel::l10n::LocaleId{"en", std::nullopt, std::nullopt});
    const auto &messages = quorvel::l10n::currentAppLocalizations();
    struct Age
    {
        qint64 seconds;
        const char *key;
        double count; // 0 for a fixed text
    };
    const std::vector<Age> ages{
        {59, "justNow", 0}, {-30, "justNow", 0}, {61 * 60, "hoursAgo", 1}, {5 * 60, "minutesAgo", 5},
        {364 * 86400, "monthsAgo", 12}, {365 * 86400, "yearsAgo", 1}, {3 * 86400, "daysAgo", 3},
    };
    for (const auto &a : ages) {
        const QString expected = a.count == 0 ? messages.text(a.key) : messages.count(a.key, a.count);
        EXPECT_EQ(DateTimeExtension::getLastUpdateTimeDesc(t.addSecs(-a.seconds), messages, t), expected)
            << a.seconds;
    }
}
