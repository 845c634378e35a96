#include "models/profile.h"

#include "common/redact.h"

#include <gtest/gtest.h>

using namespace quorvel::models;

TEST(ProfileRecords, SubscriptionHeader)
{
    struct Case {
        const char *name;
        std::optional<QString> header;
        SubscriptionInfo expected;
    };
    const Case cases[] = {
        {"no header", std::nullopt, {0, 0, 0, 0}},
        {"plain", QStringLiteral("upload=1; download=2; total=3; expire=4"), {1, 2, 3, 4}},
        {"spaces around ';' are trimmed", QStringLiteral("  upload=10 ;download=20;  total=30 ; expire=0 "), {10, 20, 30, 0}},
        {"space before '=' hides the key", QStringLiteral("upload =5; download=6"), {0, 6, 0, 0}},
        {"space after '=' is allowed", QStringLiteral("upload= 5"), {5, 0, 0, 0}},
        {"hexadecimal and signs", QStringLiteral("upload=0x10; download=+7; total=-3; expire=-0x1"), {16, 7, -3, -1}},
        {"value stops at the next '='", QStringLiteral("upload=5=6"), {5, 0, 0, 0}},
        {"not a number counts as absent", QStringLiteral("upload=abc; download=1.5; total=0x; expire=12a"), {0, 0, 0, 0}},
        {"beyond 64 bits counts as absent", QStringLiteral("total=9223372036854775808; upload=9223372036854775807"),
         {Q_INT64_C(9223372036854775807), 0, 0, 0}},
        {"lowest 64-bit value fits", QStringLiteral("expire=-9223372036854775808"),
         {0, 0, 0, std::numeric_limits<qint64>::min()}},
        {"later key wins, even when unreadable", QStringLiteral("upload=1; upload=2; download=3; download=x"), {2, 0, 0, 0}},
        {"keys are case-sensitive", QStringLiteral("Upload=1; TOTAL=2"), {0, 0, 0, 0}},
        {"parts without '=' and a trailing ';' are skipped", QStringLiteral("upload=1;;junk;total=9;"), {1, 0, 9, 0}},
        {"large real-world numbers", QStringLiteral("upload=4831838208; download=107374182400; total=1099511627776; expire=1924992000"),
         {4831838208, 107374182400, 1099511627776, 1924992000}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SubscriptionInfo::formHString(c.header), c.expected);
    }
}

TEST(ProfileRecords, SubscriptionJsonReaders)
{
    struct Case {
        const char *name;
        const char *json;
        std::optional<SubscriptionInfo> expected; // none: must fail
    };
    const Case stored[] = {
        {"all keys", R"({"upload":1,"download":2,"total":3,"expire":4})", SubscriptionInfo{1, 2, 3, 4}},
        {"missing and null keys give 0, other keys ignored", R"({"upload":null,"total":5,"extra":"x"})",
         SubscriptionInfo{0, 0, 5, 0}},
        {"fraction is cut", R"({"download":2.9,"expire":-1.9})", SubscriptionInfo{0, 2, 0, -1}},
        {"text value fails", R"({"upload":"1"})", std::nullopt},
        {"beyond 64 bits fails", R"({"total":1e30})", std::nullopt},
        {"not an object fails", R"([1,2,3,4])", std::nullopt},
    };
    for (const auto &c : stored) {
        SCOPED_TRACE(c.name);
        const Json j = Json::parse(c.json);
        if (c.expected)
            EXPECT_EQ(SubscriptionInfo::fromJson(j), *c.expected);
        else
            EXPECT_THROW((void)SubscriptionInfo::fromJson(j), ReadError);
    }

    EXPECT_EQ(subscriptionInfoFormCore(Json()), std::nullopt);
    EXPECT_EQ(subscriptionInfoFormCore(Json::parse(R"({"Upload":1.5,"Download":2,"Total":3})")),
              (SubscriptionInfo{1, 2, 3, 0}));
    EXPECT_EQ(subscriptionInfoFormCore(Json::parse(R"({"upload":1})")), (SubscriptionInfo{0, 0, 0, 0}));

    const Json written = SubscriptionInfo{1, 2, 3, 4};
    EXPECT_EQ(written.dump(), R"({"upload":1,"download":2,"total":3,"expire":4})");
    EXPECT_EQ(SubscriptionInfo{}.toString(), QStringLiteral("SubscriptionInfo(upload: 0, download: 0, total: 0, expire: 0)"));
}

TEST(ProfileRecords, ProfileJsonRoundTrip)
{
    Profile p;
    p.id = Q_INT64_C(9007199254740993);
    p.label = QStringLiteral("Work");
    p.currentGroupName = QStringLiteral("Proxy");
    p.url = QStringLiteral("https://sub.example/api/v1/client/subscribe?token=abcdef");
    p.lastUpdateDate = QDateTime(QDate(2024, 3, 5), QTime(6, 7, 8, 9), Qt::LocalTime);
    p.autoUpdateDuration = std::chrono::hours(24);
    p.subscriptionInfo = SubscriptionInfo{1, 2, 3, 4};
    p.selectedMap.insert(QStringLiteral("Proxy"), QStringLiteral("HK 01"));
    p.unfoldSet.insert(QStringLiteral("Proxy"));
    p.overwriteType = OverwriteType::script;
    p.scriptId = 77;
    p.order = 3;

    const Json j = p;
    const std::string text = j.dump();
    EXPECT_EQ(text,
              R"({"id":9007199254740993,"label":"Work","currentGroupName":"Proxy",)"
              R"("url":"https://sub.example/api/v1/client/subscribe?token=abcdef",)"
              R"("lastUpdateDate":"2024-03-05T06:07:08.009","autoUpdateDuration":86400000000,)"
              R"("subscriptionInfo":{"upload":1,"download":2,"total":3,"expire":4},"autoUpdate":true,)"
              R"("selectedMap":{"Proxy":"HK 01"},"unfoldSet":["Proxy"],"overwriteType":"script","scriptId":77,"order":3})");
    EXPECT_EQ(Profile::fromJson(Json::parse(text)), p);

    // a new profile written with nulls reads back equal
    Profile fresh;
    fresh.id = 5;
    const Json freshJson = fresh;
    EXPECT_TRUE(freshJson["lastUpdateDate"].is_null());
    EXPECT_TRUE(freshJson["subscriptionInfo"].is_null());
    EXPECT_EQ(Profile::fromJson(freshJson), fresh);
}

TEST(ProfileRecords, ProfileReaderFailures)
{
    const char *failing[] = {
        R"({"autoUpdateDuration":1})",                                        // no id
        R"({"id":1})",                                                        // no duration
        R"({"id":"1","autoUpdateDuration":1})",                               // id as text
        R"({"id":1,"autoUpdateDuration":1,"lastUpdateDate":"yesterday"})",    // date does not parse
        R"({"id":1,"autoUpdateDuration":1,"overwriteType":"merge"})",         // unlisted type
        R"({"id":1,"autoUpdateDuration":1,"selectedMap":{"a":1}})",           // map value not text
        R"({"id":1,"autoUpdateDuration":1e40})",                              // out of range
    };
    for (const char *json : failing)
        EXPECT_THROW((void)Profile::fromJson(Json::parse(json)), ReadError) << json;

    const Profile minimal = Profile::fromJson(Json::parse(R"({"id":12.7,"autoUpdateDuration":1000000,"unfoldSet":["a","a"]})"));
    EXPECT_EQ(minimal.id, 12);
    EXPECT_EQ(minimal.autoUpdateDuration, std::chrono::seconds(1));
    EXPECT_TRUE(minimal.autoUpdate);
    EXPECT_EQ(minimal.overwriteType, OverwriteType::standard);
    EXPECT_EQ(minimal.unfoldSet.size(), 1);
    EXPECT_EQ(Profile::fromJson(Json::parse(R"({"id":1,"autoUpdateDuration":1,"lastUpdateDate":"2024-01-02T03:04:05.123456"})"))
                  .lastUpdateDate->time(),
              QTime(3, 4, 5, 123));
}

TEST(ProfileRecords, NewProfileAndScript)
{
    const Profile a = Profile::normal(QStringLiteral("Home"), QStringLiteral("https://sub.example/x"));
    const Profile b = Profile::normal();
    EXPECT_NE(a.id, b.id);
    EXPECT_GT(a.id, 0);
    EXPECT_EQ(a.label, QStringLiteral("Home"));
    EXPECT_EQ(b.label, QString());
    EXPECT_EQ(b.url, QString());
    EXPECT_EQ(a.autoUpdateDuration, std::chrono::seconds(86400));
    EXPECT_TRUE(a.autoUpdate);
    EXPECT_EQ(a.overwriteType, OverwriteType::standard);
    EXPECT_FALSE(a.lastUpdateDate.has_value());
    EXPECT_FALSE(a.order.has_value());
    EXPECT_EQ(ProfileExtension::type(a), ProfileType::url);
    EXPECT_EQ(ProfileExtension::type(b), ProfileType::file);

    const Script s = Script::create(QStringLiteral("rewrite"));
    EXPECT_GT(s.id, 0);
    EXPECT_TRUE(s.lastUpdateTime.isValid());
    EXPECT_EQ(Script::fromJson(Json(s)), s);
}

TEST(ProfileRecords, LabelsAndKeys)
{
    Profile p;
    p.id = 99;
    EXPECT_EQ(ProfileExtension::updatingKey(p), QStringLiteral("profile_99"));
    EXPECT_EQ(ProfileExtension::realLabel(p), QStringLiteral("99"));
    p.label = QStringLiteral("  Work  ");
    EXPECT_EQ(ProfileExtension::realLabel(p), QStringLiteral("Work"));

    const std::pair<const char *, const char *> overwrite[] = {
        {"Work", "Work(1)"},       {"Work(1)", "Work(2)"},     {"Work(9)", "Work(10)"},
        {"Work(100)", "Work(101)"}, {"A(2) B", "A(2) B(1)"},   {"Work (3)", "Work (4)"},
        {"", "(1)"},               {"x(99999999999999999999)", "x(100000000000000000000)"},
        {"Work(1)x", "Work(1)x(1)"},
    };
    for (const auto &[label, next] : overwrite)
        EXPECT_EQ(getOverwriteLabel(QString::fromUtf8(label)), QString::fromUtf8(next)) << label;

    const ProfileRuleLink links[] = {{7, 42, RuleScene::custom, {}}, {std::nullopt, 42, std::nullopt, {}},
                                     {7, 42, std::nullopt, {}}, {std::nullopt, 42, RuleScene::added, {}}};
    const char *keys[] = {"7_42_custom", "42", "7_42", "42_added"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ProfileRuleLinkExt::key(links[i]), QString::fromLatin1(keys[i]));
}

TEST(ProfileRecords, UniqueLabels)
{
    auto profile = [](qint64 id, const char *label) {
        Profile p;
        p.id = id;
        p.label = QString::fromUtf8(label);
        return p;
    };
    struct Case {
        const char *name;
        QList<Profile> list;
        Profile profile;
        const char *expected;
    };
    const Case cases[] = {
        {"clash gets a counter", {profile(1, "Work")}, profile(2, "Work"), "Work(1)"},
        {"counter climbs past taken ones", {profile(1, "Work"), profile(3, "Work(1)")}, profile(2, "Work"), "Work(2)"},
        {"own entry is no clash", {profile(2, "Work")}, profile(2, "Work"), "Work"},
        {"no clash keeps blanks as they are", {profile(1, "Home")}, profile(2, " Work "), " Work "},
        {"blank label whose id clashes with no label stays blank", {profile(1, "Home")}, profile(2, "  "), "  "},
        {"blank label whose id is taken", {profile(1, "2")}, profile(2, ""), "2(1)"},
        {"trimmed candidate clashes", {profile(1, "Work")}, profile(2, " Work "), "Work(1)"},
        {"counter of two digits", {profile(1, "Work(9)")}, profile(2, "Work(9)"), "Work(10)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Profile result = ProfilesExt::optimizeLabel(c.list, c.profile);
        EXPECT_EQ(result.label, QString::fromUtf8(c.expected));
        EXPECT_EQ(result.id, c.profile.id);
    }
}

TEST(ProfileRecords, LookupsByOptionalId)
{
    Profile a;
    a.id = 1;
    Profile b;
    b.id = 2;
    const QList<Profile> profiles{a, b};
    EXPECT_EQ(ProfilesExt::getProfile(profiles, 2), b);
    EXPECT_EQ(ProfilesExt::getProfile(profiles, 3), std::nullopt);
    EXPECT_EQ(ProfilesExt::getProfile(profiles, std::nullopt), std::nullopt);

    const QDateTime t(QDate(2024, 1, 1), QTime(0, 0), Qt::LocalTime);
    const QList<Script> scripts{{5, QStringLiteral("first"), t}, {5, QStringLiteral("second"), t}, {6, {}, t}};
    EXPECT_EQ(ScriptsExt::get(scripts, 5)->label, QStringLiteral("first"));
    EXPECT_EQ(ScriptsExt::get(scripts, 7), std::nullopt);
    EXPECT_EQ(ScriptsExt::get(scripts, std::nullopt), std::nullopt);
}

TEST(ProfileRecords, TextFormHidesSubscriptionTokens)
{
    struct Case {
        QString url;
        QString shown;
    };
    const Case cases[] = {
        {QStringLiteral("https://sub.example/api/v1/client/subscribe?token=abc123&flag=clash"),
         QStringLiteral("https://sub.example/***")},
        {QStringLiteral("https://sub.example/link/Xy9TokenZ"), QStringLiteral("https://sub.example/***")},
        {QStringLiteral("https://user:pw@sub.example:8443/s/t0k3n#frag"),
         QStringLiteral("https://***@sub.example:8443/***")},
        {QString(), QString()},
        {QStringLiteral("not a url with secret"), QStringLiteral("***")},
    };
    for (const auto &c : cases) {
        Profile p;
        p.id = 1;
        p.url = c.url;
        const QString text = p.toString();
        EXPECT_TRUE(text.contains(QStringLiteral("url: ") + c.shown + QStringLiteral(", lastUpdateDate:")))
            << text.toStdString();
        EXPECT_EQ(quorvel::common::redactUrl(c.url), c.shown);
    }
    Profile p;
    p.id = 1;
    EXPECT_TRUE(p.toString().startsWith(QStringLiteral("Profile(id: 1, label: , currentGroupName: null, url: , ")));
    EXPECT_TRUE(p.toString().contains(QStringLiteral("autoUpdateDuration: 24:00:00.000000")));
}
