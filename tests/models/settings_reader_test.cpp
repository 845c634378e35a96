#include "models/settings_reader.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>

using namespace quorvel::models;

namespace {

// One stored settings text and what reading it must give: a failure, or a
// Config that passes the check.
struct ReadCase {
    const char *name;
    const char *stored;
    void (*check)(const Config &); // none: the read must fail
};

void runCases(const std::vector<ReadCase> &cases)
{
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Json map = Json::parse(c.stored);
        if (!c.check) {
            EXPECT_THROW((void)Config::realFromJson(map), ReadError);
            continue;
        }
        try {
            c.check(Config::realFromJson(map));
        } catch (const std::exception &e) {
            ADD_FAILURE() << "read failed: " << e.what();
        }
    }
}

Json patchWith(const char *patch)
{
    Json map = Json::object();
    map["patchClashConfig"] = Json::parse(patch);
    return map;
}

} // namespace

TEST(SettingsReader, Defaults)
{
    runCases({
        {"empty object equals the built-in settings", "{}",
         [](const Config &c) {
             EXPECT_EQ(c, Config{});
             EXPECT_EQ(c.themeProps.primaryColor, kDefaultPrimaryColor);
             EXPECT_EQ(c.currentProfileId, std::nullopt);
             EXPECT_EQ(c.davProps, std::nullopt);
         }},
        {"null values count as absent",
         R"({"currentProfileId":null,"overrideDns":null,"themeProps":null,"davProps":null,"patchClashConfig":null})",
         [](const Config &c) { EXPECT_EQ(c, Config{}); }},
        {"unknown keys are ignored", R"({"proxiesStyle":{"x":1},"somethingNew":[1]})",
         [](const Config &c) { EXPECT_EQ(c, Config{}); }},
        {"themeProps as an empty object has no primary colour", R"({"themeProps":{}})",
         [](const Config &c) {
             EXPECT_EQ(c.themeProps.primaryColor, std::nullopt);
             EXPECT_EQ(c.themeProps.primaryColors, defaultPrimaryColors());
             EXPECT_EQ(c.themeProps.schemeVariant, DynamicSchemeVariant::content);
         }},
        {"hot key with only an action", R"({"hotKeyActions":[{"action":"mode"}]})",
         [](const Config &c) {
             ASSERT_EQ(c.hotKeyActions.size(), 1);
             EXPECT_EQ(c.hotKeyActions[0], (HotKeyAction{HotAction::mode, std::nullopt, {}}));
         }},
        {"window with only a width is not corrected", R"({"windowProps":{"width":100}})",
         [](const Config &c) { EXPECT_EQ(c.windowProps, (WindowProps{100.0, 0.0, std::nullopt, std::nullopt})); }},
        {"WebDAV without a file name", R"({"davProps":{"uri":"https://dav.example/","user":"me"}})",
         [](const Config &c) {
             ASSERT_TRUE(c.davProps.has_value());
             EXPECT_EQ(c.davProps->fileName, QStringLiteral("backup.zip"));
             EXPECT_EQ(c.davProps->password, QString());
         }},
        {"a password stored in the clear by older versions is kept",
         R"({"davProps":{"uri":"u","user":"me","password":"hunter2"}})",
         [](const Config &c) { EXPECT_EQ(c.davProps->password, QStringLiteral("hunter2")); }},
        {"duplicate modifiers merge in first-seen order",
         R"({"hotKeyActions":[{"action":"tun","key":44,"modifiers":["shift","control","shift"]}]})",
         [](const Config &c) {
             EXPECT_EQ(c.hotKeyActions[0].modifiers.values(),
                       (QList<KeyboardModifier>{KeyboardModifier::shift, KeyboardModifier::control}));
             EXPECT_EQ(c.hotKeyActions[0].key, 44);
         }},
        {"64-bit ids stay exact", R"({"currentProfileId":9007199254740993})",
         [](const Config &c) { EXPECT_EQ(c.currentProfileId, Q_INT64_C(9007199254740993)); }},
    });
}

TEST(SettingsReader, StrictFailures)
{
    runCases({
        {"themeProps as a string", R"({"themeProps":"dark"})", {}},
        {"appSettingProps as a list", R"({"appSettingProps":[]})", {}},
        {"overrideDns as a string", R"({"overrideDns":"true"})", {}},
        {"overrideDns as a number", R"({"overrideDns":1})", {}},
        {"currentProfileId as text", R"({"currentProfileId":"12"})", {}},
        {"currentProfileId beyond 64 bits", R"({"currentProfileId":18446744073709551615})", {}},
        {"currentProfileId as a huge real", R"({"currentProfileId":1e300})", {}},
        {"hot key without action", R"({"hotKeyActions":[{"key":4}]})", {}},
        {"hot key with an unlisted modifier", R"({"hotKeyActions":[{"action":"view","modifiers":["hyper"]}]})", {}},
        {"hot key entry that is not an object", R"({"hotKeyActions":["view"]})", {}},
        {"WebDAV without uri", R"({"davProps":{"user":"me"}})", {}},
        {"WebDAV as a string", R"({"davProps":"x"})", {}},
        {"network route mode unlisted", R"({"networkProps":{"routeMode":"auto"}})", {}},
        {"bypass list element not text", R"({"networkProps":{"bypassDomain":["a",1]}})", {}},
        {"access control mode unlisted", R"({"vpnProps":{"accessControlProps":{"mode":"all"}}})", {}},
        {"proxies layout unlisted", R"({"proxiesStyleProps":{"layout":"dense"}})", {}},
        {"window width as text", R"({"windowProps":{"width":"100"}})", {}},
        {"excluded SSIDs as text", R"({"excludeSSIDs":"home"})", {}},
        {"the settings are not an object", R"([])", {}},
    });
}

TEST(SettingsReader, TolerantApplicationSettingsAndTheme)
{
    runCases({
        {"one unlisted dashboard card gives the default list only",
         R"({"appSettingProps":{"dashboardWidgets":["networkSpeed","weather"],"autoRun":true}})",
         [](const Config &c) {
             EXPECT_EQ(c.appSettingProps.dashboardWidgets, defaultDashboardWidgets());
             EXPECT_TRUE(c.appSettingProps.autoRun);
         }},
        {"dashboard cards keep order and duplicates",
         R"({"appSettingProps":{"dashboardWidgets":["memoryInfo","tunButton","memoryInfo"]}})",
         [](const Config &c) {
             EXPECT_EQ(c.appSettingProps.dashboardWidgets,
                       (QList<DashboardWidget>{DashboardWidget::memoryInfo, DashboardWidget::tunButton,
                                               DashboardWidget::memoryInfo}));
         }},
        {"dashboard cards as a string give the whole default application settings",
         R"({"appSettingProps":{"dashboardWidgets":"networkSpeed","autoRun":true}})",
         [](const Config &c) { EXPECT_EQ(c.appSettingProps, AppSettingProps{}); }},
        {"autoRun as a string gives the whole default application settings",
         R"({"appSettingProps":{"autoRun":"yes","locale":"zh_CN"}})",
         [](const Config &c) { EXPECT_EQ(c.appSettingProps, AppSettingProps{}); }},
        {"unlisted restore strategy gives the whole default application settings",
         R"({"appSettingProps":{"restoreStrategy":"merge","autoLaunch":true}})",
         [](const Config &c) { EXPECT_EQ(c.appSettingProps, AppSettingProps{}); }},
        {"application settings read normally", R"({"appSettingProps":{"locale":"zh_CN","restoreStrategy":"override"}})",
         [](const Config &c) {
             EXPECT_EQ(c.appSettingProps.locale, QStringLiteral("zh_CN"));
             EXPECT_EQ(c.appSettingProps.restoreStrategy, RestoreStrategy::override);
         }},
        {"unlisted theme mode gives the whole default theme", R"({"themeProps":{"themeMode":"sepia","pureBlack":true}})",
         [](const Config &c) { EXPECT_EQ(c.themeProps, ThemeProps::defaults()); }},
        {"text scale of the wrong type gives the whole default theme", R"({"themeProps":{"textScale":{"scale":"big"}}})",
         [](const Config &c) { EXPECT_EQ(c.themeProps, ThemeProps::defaults()); }},
        {"legacy seed colour without a list", R"({"themeProps":{"primaryColor":4292395203}})",
         [](const Config &c) {
             EXPECT_EQ(c.themeProps.primaryColor, kDefaultPrimaryColor);
             EXPECT_EQ(c.themeProps.primaryColors, defaultPrimaryColors());
         }},
        {"legacy seed colour moves the default colour to the front",
         R"({"themeProps":{"primaryColor":4292395203,"primaryColors":[1,4281305847,4292395203,4281305847],"themeMode":"dark"}})",
         [](const Config &c) {
             EXPECT_EQ(c.themeProps.primaryColor, kDefaultPrimaryColor);
             EXPECT_EQ(c.themeProps.primaryColors, (QList<qint64>{kDefaultPrimaryColor, 1, kLegacyPrimaryColor}));
             EXPECT_EQ(c.themeProps.themeMode, ThemeMode::dark);
         }},
        {"colour beyond 64 bits gives the whole default theme", R"({"themeProps":{"primaryColor":1e30,"pureBlack":true}})",
         [](const Config &c) { EXPECT_EQ(c.themeProps, ThemeProps::defaults()); }},
        {"colour list entry beyond 64 bits gives the whole default theme",
         R"({"themeProps":{"primaryColors":[18446744073709551615]}})",
         [](const Config &c) { EXPECT_EQ(c.themeProps, ThemeProps::defaults()); }},
        {"other seed colours are kept", R"({"themeProps":{"primaryColor":4284896144,"schemeVariant":"rainbow"}})",
         [](const Config &c) {
             EXPECT_EQ(c.themeProps.primaryColor, 4284896144);
             EXPECT_EQ(c.themeProps.schemeVariant, DynamicSchemeVariant::rainbow);
         }},
    });
}

TEST(SettingsReader, ScriptTimeLimit)
{
    struct Case {
        const char *name;
        const char *stored; // the application settings object
        qint64 seconds;
    };
    const Case cases[] = {
        {"absent is the default", "{}", 10},
        {"null is the default", R"({"scriptTimeLimitSeconds":null})", 10},
        {"read as stored", R"({"scriptTimeLimitSeconds":30})", 30},
        {"one second is the smallest", R"({"scriptTimeLimitSeconds":1})", 1},
        {"the maximum is kept", R"({"scriptTimeLimitSeconds":3600})", 3600},
        {"a fraction is cut to whole seconds", R"({"scriptTimeLimitSeconds":2.7})", 2},
        {"zero is the default", R"({"scriptTimeLimitSeconds":0})", 10},
        {"a fraction below one second is the default", R"({"scriptTimeLimitSeconds":0.5})", 10},
        {"negative is the default", R"({"scriptTimeLimitSeconds":-5})", 10},
        {"beyond the maximum is the default", R"({"scriptTimeLimitSeconds":3601})", 10},
        {"beyond 64 bits is the default", R"({"scriptTimeLimitSeconds":18446744073709551615})", 10},
        {"a huge real is the default", R"({"scriptTimeLimitSeconds":1e300})", 10},
        {"text is the default", R"({"scriptTimeLimitSeconds":"20"})", 10},
        {"a flag is the default", R"({"scriptTimeLimitSeconds":true})", 10},
    };
    EXPECT_EQ(AppSettingProps{}.scriptTimeLimitSeconds, kDefaultScriptTimeLimitSeconds);
    EXPECT_EQ(kDefaultScriptTimeLimitSeconds, 10);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A bad limit spoils none of its neighbours.
        Json props = Json::parse(c.stored);
        props["autoRun"] = true;
        props["locale"] = "ja";
        Json map = Json::object();
        map["appSettingProps"] = props;
        try {
            const AppSettingProps read = Config::realFromJson(map).appSettingProps;
            EXPECT_EQ(read.scriptTimeLimitSeconds, c.seconds);
            EXPECT_TRUE(read.autoRun);
            EXPECT_EQ(read.locale, QStringLiteral("ja"));
        } catch (const std::exception &e) {
            ADD_FAILURE() << "read failed: " << e.what();
        }
    }
}

TEST(SettingsReader, CoreSettingsOverlay)
{
    struct Case {
        const char *name;
        const char *patch;
        void (*check)(const PatchClashConfig &); // none: must fail
    };
    const Case cases[] = {
        {"empty object is the default overlay", "{}", [](const PatchClashConfig &p) { EXPECT_EQ(p, PatchClashConfig{}); }},
        {"fractional port is truncated", R"({"mixed-port":7890.9,"socks-port":-1.5})",
         [](const PatchClashConfig &p) {
             EXPECT_EQ(p.mixedPort, 7890);
             EXPECT_EQ(p.socksPort, -1);
         }},
        {"unlisted find-process-mode reads always", R"({"find-process-mode":"sometimes"})",
         [](const PatchClashConfig &p) { EXPECT_EQ(p.findProcessMode, FindProcessMode::always); }},
        {"find-process-mode off", R"({"find-process-mode":"off"})",
         [](const PatchClashConfig &p) { EXPECT_EQ(p.findProcessMode, FindProcessMode::off); }},
        {"unlisted mode fails", R"({"mode":"smart"})", {}},
        {"unlisted log level fails", R"({"log-level":"trace"})", {}},
        {"unlisted loader fails", R"({"geodata-loader":"fast"})", {}},
        {"external controller open", R"({"external-controller":"127.0.0.1:9090"})",
         [](const PatchClashConfig &p) { EXPECT_EQ(p.externalController, ExternalControllerStatus::open); }},
        {"external controller closed", R"({"external-controller":""})",
         [](const PatchClashConfig &p) { EXPECT_EQ(p.externalController, ExternalControllerStatus::close); }},
        {"external controller elsewhere fails", R"({"external-controller":"0.0.0.0:9090"})", {}},
        {"secret read as stored", R"({"external-controller":"127.0.0.1:9090","secret":"0123456789abcdef"})",
         [](const PatchClashConfig &p) { EXPECT_EQ(p.secret, QStringLiteral("0123456789abcdef")); }},
        {"secret absent is empty", R"({"external-controller":"127.0.0.1:9090"})",
         [](const PatchClashConfig &p) { EXPECT_EQ(p.secret, QString()); }},
        {"secret null is empty", R"({"secret":null,"mixed-port":1234})",
         [](const PatchClashConfig &p) {
             EXPECT_EQ(p.secret, QString());
             EXPECT_EQ(p.mixedPort, 1234);
         }},
        {"secret keeps blanks and case", R"({"secret":" AbC "})",
         [](const PatchClashConfig &p) { EXPECT_EQ(p.secret, QStringLiteral(" AbC ")); }},
        {"secret as a number fails", R"({"secret":12345})", {}},
        {"secret as a list fails", R"({"secret":["a"]})", {}},
        {"port as text fails", R"({"port":"7890"})", {}},
        {"port beyond 64 bits fails", R"({"port":1e19})", {}},
        {"allow-lan as a number fails", R"({"allow-lan":1})", {}},
        {"global-ua as a number fails", R"({"global-ua":5})", {}},
        {"host value as a list fails", R"({"hosts":{"a.lan":["1.1.1.1"]}})", {}},
        {"hosts keep their order", R"({"hosts":{"z.lan":"10.0.0.2","a.lan":"10.0.0.1"}})",
         [](const PatchClashConfig &p) { EXPECT_EQ(p.hosts.keys(), (QStringList{"z.lan", "a.lan"})); }},
        {"tun as text fails", R"({"tun":"on"})", {}},
        {"dns as text fails", R"({"dns":"on"})", {}},
        {"geox-url as a list fails", R"({"geox-url":[]})", {}},
        {"tun null is the default", R"({"tun":null})", [](const PatchClashConfig &p) { EXPECT_EQ(p.tun, Tun{}); }},
        {"tun with an unlisted stack is wholly default",
         R"({"tun":{"enable":true,"stack":"lwip"},"mixed-port":1234})",
         [](const PatchClashConfig &p) {
             EXPECT_EQ(p.tun, Tun{});
             EXPECT_FALSE(p.tun.enable);
             EXPECT_EQ(p.mixedPort, 1234);
         }},
        {"tun read normally", R"({"tun":{"enable":true,"stack":"gvisor","route-address":["0.0.0.0/1"]}})",
         [](const PatchClashConfig &p) {
             EXPECT_TRUE(p.tun.enable);
             EXPECT_EQ(p.tun.stack, TunStack::gvisor);
             EXPECT_EQ(p.tun.routeAddress, QStringList{"0.0.0.0/1"});
             EXPECT_EQ(p.tun.dnsHijack, QStringList{"any:53"});
         }},
        {"dns listen as a number is wholly default", R"({"dns":{"listen":53,"ipv6":true}})",
         [](const PatchClashConfig &p) { EXPECT_EQ(p.dns, Dns{}); }},
        {"dns policy value as a list is wholly default", R"({"dns":{"nameserver-policy":{"a":["x"]},"ipv6":true}})",
         [](const PatchClashConfig &p) { EXPECT_EQ(p.dns, Dns{}); }},
        {"fault in the fallback filter makes the whole dns default",
         R"({"dns":{"ipv6":true,"fallback-filter":{"geoip":"yes"}}})",
         [](const PatchClashConfig &p) { EXPECT_EQ(p.dns, Dns{}); }},
        {"dns enhanced mode with a hyphen", R"({"dns":{"enhanced-mode":"redir-host"}})",
         [](const PatchClashConfig &p) { EXPECT_EQ(p.dns.enhancedMode, DnsMode::redirHost); }},
        {"dns enhanced mode by value name is wholly default", R"({"dns":{"enhanced-mode":"redirHost","ipv6":true}})",
         [](const PatchClashConfig &p) { EXPECT_EQ(p.dns, Dns{}); }},
        {"geox-url missing key takes its default", R"({"geox-url":{"mmdb":"https://mirror.example/geoip.metadb"}})",
         [](const PatchClashConfig &p) {
             EXPECT_EQ(p.geoXUrl.mmdb, QStringLiteral("https://mirror.example/geoip.metadb"));
             EXPECT_EQ(p.geoXUrl.asn, GeoXUrl{}.asn);
         }},
        {"geox-url with a number is wholly default", R"({"geox-url":{"mmdb":"x","asn":1}})",
         [](const PatchClashConfig &p) { EXPECT_EQ(p.geoXUrl, GeoXUrl{}); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Json map = patchWith(c.patch);
        if (!c.check) {
            EXPECT_THROW((void)Config::realFromJson(map), ReadError);
            continue;
        }
        try {
            c.check(Config::realFromJson(map).patchClashConfig);
        } catch (const std::exception &e) {
            ADD_FAILURE() << "read failed: " << e.what();
        }
    }
}

TEST(SettingsReader, DefaultOverlayJsonForm)
{
    const Json j = PatchClashConfig{};
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"mixed-port", "socks-port", "port", "redir-port", "tproxy-port", "mode",
                                              "allow-lan", "log-level", "ipv6", "find-process-mode",
                                              "keep-alive-interval", "unified-delay", "tcp-concurrent", "tun", "dns",
                                              "geox-url", "geodata-loader", "global-ua", "external-controller",
                                              "secret", "hosts"}));
    EXPECT_TRUE(j["global-ua"].is_null());
    EXPECT_EQ(j["secret"], "");
    EXPECT_EQ(j["external-controller"], "");
    EXPECT_EQ(j["hosts"], Json::object());
    EXPECT_TRUE(j["mixed-port"].is_number_integer());
    EXPECT_EQ(j["dns"]["enhanced-mode"], "fake-ip");
    EXPECT_EQ(j["dns"]["nameserver-policy"].begin().value(), "114.114.114.114");
    EXPECT_EQ(j["dns"]["proxy-server-nameserver"][0], j["dns"]["nameserver"][0]);
    EXPECT_EQ(j["dns"]["nameserver-policy"]["geosite:cn"], j["dns"]["nameserver"][0]);
    EXPECT_EQ(j["dns"]["fallback-filter"]["ipcidr"], Json::parse(R"(["240.0.0.0/4"])"));
    EXPECT_EQ(j["tun"]["dns-hijack"], Json::parse(R"(["any:53"])"));
    for (const char *key : {"mmdb", "asn", "geoip", "geosite"})
        EXPECT_TRUE(QString::fromStdString(j["geox-url"][key].get<std::string>()).startsWith("https://")) << key;
}

TEST(SettingsReader, RoundTripsKeepKeyOrderAndNumberKinds)
{
    Config config;
    config.currentProfileId = Q_INT64_C(9007199254740993);
    config.overrideDns = false;
    config.hotKeyActions = {HotKeyAction{HotAction::proxy, 7, {KeyboardModifier::control, KeyboardModifier::shift}}};
    config.appSettingProps.locale = QStringLiteral("ja");
    config.appSettingProps.dashboardWidgets = {DashboardWidget::vpnButton};
    config.themeProps.textScale = TextScale{true, 1.25};
    config.themeProps.primaryColor = std::nullopt;
    config.windowProps = WindowProps{820.0, 780.5, 10.0, std::nullopt};
    config.patchClashConfig.mixedPort = 7899;
    config.patchClashConfig.tun.enable = true;
    config.patchClashConfig.dns.enhancedMode = DnsMode::normal;
    config.patchClashConfig.globalUa = QStringLiteral("ua");
    config.patchClashConfig.externalController = ExternalControllerStatus::open;
    config.patchClashConfig.secret = QStringLiteral("0123456789abcdef0123456789abcdef");
    config.appSettingProps.scriptTimeLimitSeconds = 45;
    config.patchClashConfig.hosts.insert(QStringLiteral("b.lan"), QStringLiteral("10.0.0.2"));
    config.patchClashConfig.hosts.insert(QStringLiteral("a.lan"), QStringLiteral("10.0.0.1"));
    config.excludeSSIDs = {QStringLiteral("home")};

    const Json written = config;
    const std::string text = written.dump();
    const Json reread = Json::parse(text);
    EXPECT_EQ(reread.dump(), text); // key order survives the text
    EXPECT_EQ(Config::realFromJson(reread), config);

    // integers stay integers, reals stay reals
    EXPECT_TRUE(reread["currentProfileId"].is_number_integer());
    EXPECT_EQ(reread["currentProfileId"].get<std::int64_t>(), 9007199254740993);
    EXPECT_TRUE(reread["windowProps"]["width"].is_number_float());
    EXPECT_TRUE(reread["themeProps"]["textScale"]["scale"].is_number_float());
    EXPECT_TRUE(reread["themeProps"]["primaryColor"].is_null());
    EXPECT_TRUE(reread["patchClashConfig"]["mixed-port"].is_number_integer());
    EXPECT_EQ(reread["hotKeyActions"][0]["modifiers"], Json::parse(R"(["control","shift"])"));
    EXPECT_EQ(reread["windowProps"]["left"], nullptr);
    EXPECT_TRUE(text.find(R"("davProps":null)") != std::string::npos);
    // the controller's secret is stored as it is: the core is given it from here
    EXPECT_EQ(reread["patchClashConfig"]["secret"], "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(reread["appSettingProps"]["scriptTimeLimitSeconds"], 45);
    EXPECT_TRUE(reread["appSettingProps"]["scriptTimeLimitSeconds"].is_number_integer());
    const auto keysOf = [](const Json &object) {
        std::vector<std::string> keys;
        for (auto it = object.begin(); it != object.end(); ++it)
            keys.push_back(it.key());
        return keys;
    };
    const auto patchKeys = keysOf(reread["patchClashConfig"]);
    EXPECT_EQ(patchKeys, (std::vector<std::string>(PatchClashConfig::kJsonKeys.begin(),
                                                   PatchClashConfig::kJsonKeys.end())));
    const auto controller = std::find(patchKeys.begin(), patchKeys.end(), "external-controller");
    ASSERT_NE(controller, patchKeys.end());
    ASSERT_NE(controller + 1, patchKeys.end());
    EXPECT_EQ(*(controller + 1), "secret");
    const auto appKeys = keysOf(reread["appSettingProps"]);
    ASSERT_FALSE(appKeys.empty());
    EXPECT_EQ(appKeys.back(), "scriptTimeLimitSeconds");
    EXPECT_EQ(appKeys.size(), AppSettingProps::kJsonKeys.size());

    // top-level keys in declaration order
    std::vector<std::string> keys;
    for (auto it = reread.begin(); it != reread.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"currentProfileId", "overrideDns", "hotKeyActions", "appSettingProps",
                                              "davProps", "networkProps", "vpnProps", "themeProps",
                                              "proxiesStyleProps", "windowProps", "patchClashConfig",
                                              "excludeSSIDs"}));

    // the built-in settings survive a save and read
    EXPECT_EQ(Config::realFromJson(Json::parse(Json(Config{}).dump())), Config{});
}

TEST(SettingsReader, SecretsStayOutOfTextAndJson)
{
    Config config;
    config.davProps = DAVProps{QStringLiteral("https://alice:pw@dav.example/remote.php"), QStringLiteral("alice"),
                               QStringLiteral("s3cret-pass"), QStringLiteral("backup.zip")};
    const Json written = config;
    EXPECT_EQ(written["davProps"]["password"], "");
    EXPECT_EQ(written["davProps"]["uri"], "https://alice:pw@dav.example/remote.php");

    const QString text = config.toString();
    EXPECT_FALSE(text.contains(QStringLiteral("s3cret-pass"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("alice:pw"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("DAVProps(uri: https://***@dav.example/***, user: alice, "
                                             "fileName: backup.zip)")))
        << text.toStdString();
}

TEST(SettingsReader, ControllerSecretIsRedactedInTheTextForm)
{
    struct Case {
        const char *name;
        const char *secret;
        const char *shown;
    };
    const Case cases[] = {
        {"set", "0123456789abcdef0123456789abcdef", "externalController: ExternalControllerStatus.open, secret: ***, "},
        {"short", "zZ9", "externalController: ExternalControllerStatus.open, secret: ***, "},
        {"empty", "", "externalController: ExternalControllerStatus.open, secret: , "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Config config;
        config.patchClashConfig.externalController = ExternalControllerStatus::open;
        config.patchClashConfig.secret = QString::fromUtf8(c.secret);
        for (const QString &text : {config.patchClashConfig.toString(), config.toString()}) {
            if (*c.secret != '\0') {
                EXPECT_FALSE(text.contains(QString::fromUtf8(c.secret), Qt::CaseSensitive)) << text.toStdString();
            }
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.shown))) << text.toStdString();
        }
        // the record keeps the secret itself
        EXPECT_EQ(config.patchClashConfig.secret, QString::fromUtf8(c.secret));
    }
}

TEST(SettingsReader, DefaultBypassListCoversOnlyPrivateRanges)
{
    const QStringList list = NetworkProps{}.bypassDomain;
    EXPECT_FALSE(list.contains(QStringLiteral("172.2*")));
    for (int octet = 16; octet <= 31; ++octet)
        EXPECT_TRUE(list.contains(QStringLiteral("172.%1.*").arg(octet))) << octet;
    // no pattern reaches a public 172.x address
    const QStringList publicAddresses{"172.2.1.1", "172.15.0.1", "172.32.0.1", "172.200.1.1", "172.255.0.1"};
    for (const QString &pattern : list) {
        // "*" as "any text", the whole address must match
        const QRegularExpression anchored(QRegularExpression::anchoredPattern(
            QRegularExpression::escape(pattern).replace(QStringLiteral("\\*"), QStringLiteral(".*"))));
        for (const QString &address : publicAddresses)
            EXPECT_FALSE(anchored.match(address).hasMatch()) << pattern.toStdString() << " " << address.toStdString();
    }
    const QStringList tail = list.mid(5);
    EXPECT_EQ(tail.first(), QStringLiteral("localhost"));
    EXPECT_EQ(tail.last(), QStringLiteral("192.168.*"));
}

TEST(SettingsReader, EffectiveTun)
{
    const Tun stored{true, QStringLiteral("utun9"), false, TunStack::system, {QStringLiteral("any:53")},
                     {QStringLiteral("10.0.0.0/8")}};
    for (const auto mode : enumValues<RouteMode>()) {
        const Tun real = TunExt::getRealTun(stored, mode);
        EXPECT_TRUE(real.autoRoute);
        EXPECT_TRUE(real.routeAddress.isEmpty());
        EXPECT_EQ(real.enable, stored.enable);
        EXPECT_EQ(real.device, stored.device);
        EXPECT_EQ(real.stack, stored.stack);
        EXPECT_EQ(real.dnsHijack, stored.dnsHijack);
    }
}

TEST(SettingsReader, NestedCopies)
{
    const Dns dns;
    FallbackFilter filter;
    filter.geoip = false;
    const Dns changed = dns.withFallbackFilter(filter);
    EXPECT_FALSE(changed.fallbackFilter.geoip);
    EXPECT_EQ(changed.withFallbackFilter(FallbackFilter{}), dns);

    const ThemeProps theme = ThemeProps::defaults();
    const ThemeProps scaled = theme.withTextScale(TextScale{true, 1.2});
    EXPECT_EQ(scaled.primaryColor, theme.primaryColor);
    EXPECT_EQ(scaled.textScale, (TextScale{true, 1.2}));
    EXPECT_NE(scaled, theme);
}
