#include "core/config/md5.h"
#include "core/config/real_profile.h"
#include "core/yaml/yaml_reader.h"
#include "core/yaml/yaml_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest-spi.h>
#include <unistd.h>
#include <sstream>
#include <string>

namespace {

using namespace quorvel;
using core::MakeRealProfileState;
using json = nlohmann::ordered_json;

const std::string kBuildFixtures = std::string(QUORVEL_CORE_CONFIG_FIXTURES) + "/build/";

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

constexpr const char* kUpdateGolden = "QUORVEL_UPDATE_GOLDEN";

// Compares `actual` with the expected file. With QUORVEL_UPDATE_GOLDEN set the
// file is rewritten first, and the check fails anyway: a run that rewrites
// expectations has not tested anything, and must not pass as if it had.
void expectGolden(const std::string& actual, const std::string& expectedPath)
{
    if (std::getenv(kUpdateGolden)) {
        std::ofstream(expectedPath, std::ios::binary) << actual;
        ADD_FAILURE() << "rewrote " << expectedPath << " because " << kUpdateGolden
                      << " is set; review the change and run again without it";
        return;
    }
    EXPECT_EQ(actual, readFile(expectedPath));
}

QList<models::Rule> rulesFrom(const json& lines)
{
    QList<models::Rule> rules;
    qint64 id = 1;
    for (const auto& line : lines) {
        rules.append(models::Rule::parse(QString::fromStdString(line.get<std::string>()), id++));
    }
    return rules;
}

// A fixture folder holds the profile as the core parsed it (profile.yaml), the
// user's side of the build (state.json) and the expected text (expected.yaml).
MakeRealProfileState stateFor(const std::string& name)
{
    const std::string dir = kBuildFixtures + name + "/";
    const json input = json::parse(readFile(dir + "state.json"));
    MakeRealProfileState state;
    state.rawConfig = yaml::load(readFile(dir + "profile.yaml"));
    state.profilesPath = QString::fromStdString(input.value("profilesPath", "/home/user/.quorvel/profiles"));
    state.profileId = input.value("profileId", qint64{1});
    state.defaultUA = QString::fromStdString(input.value("defaultUA", "Quorvel/0.1.0"));
    state.overrideDns = input.value("overrideDns", false);
    state.appendSystemDns = input.value("appendSystemDns", false);
    state.realPatchConfig = models::PatchClashConfig::fromJson(input.value("patch", json::object()));
    state.realPatchConfig.tun = models::TunExt::getRealTun(state.realPatchConfig.tun, models::RouteMode::config);
    state.rules = rulesFrom(input.value("rules", json::array()));
    state.addedRules = rulesFrom(input.value("addedRules", json::array()));
    for (const auto& group : input.value("proxyGroups", json::array())) {
        state.proxyGroups.append(models::ProxyGroup::fromJson(group));
    }
    return state;
}

class BuildGolden : public ::testing::TestWithParam<const char*> {};

TEST_P(BuildGolden, MatchesTheExpectedText)
{
    const std::string name = GetParam();
    MakeRealProfileState state = stateFor(name);
    const core::RealProfile built = core::makeRealProfile(std::move(state));
    const std::string expectedPath = kBuildFixtures + name + "/expected.yaml";
    expectGolden(built.yaml, expectedPath);
    EXPECT_EQ(built.key, core::toMd5(built.yaml));
    // The record taken over is left holding what the text was written from.
    EXPECT_EQ(yaml::Yaml::encode(state.rawConfig), built.yaml);
    // What the core reads back is a map with the rules as texts.
    const json back = yaml::load(built.yaml);
    ASSERT_TRUE(back.is_object());
    EXPECT_TRUE(back.at("rules").is_array());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BuildGolden,
    ::testing::Values("hosts_split", "dns_disabled_system", "dns_override_enabled", "dns_profile_kept",
                      "match_target", "match_unresolved", "provider_paths", "sniffer_ports", "forced_top_level",
                      "custom_groups_rules", "custom_empty_keeps"));

// The update mode writes the file and still fails; without it a mismatch fails.
std::string gGoldenPath;

TEST(GoldenFiles, UpdateModeRewritesAndFails)
{
    gGoldenPath = ::testing::TempDir() + "quorvel_golden_" + std::to_string(::getpid()) + ".txt";
    std::ofstream(gGoldenPath, std::ios::binary) << "old";
    const char* before = std::getenv(kUpdateGolden);
    ::setenv(kUpdateGolden, "1", 1);
    EXPECT_NONFATAL_FAILURE(expectGolden("new", gGoldenPath), "rewrote");
    ::unsetenv(kUpdateGolden);
    EXPECT_EQ(readFile(gGoldenPath), "new");
    EXPECT_NONFATAL_FAILURE(expectGolden("other", gGoldenPath), "other");
    EXPECT_EQ(readFile(gGoldenPath), "new");
    if (before) {
        ::setenv(kUpdateGolden, before, 1);
    }
    std::remove(gGoldenPath.c_str());
}

TEST(BuildKey, SameInputSameBytesOtherInputOtherKey)
{
    const MakeRealProfileState state = stateFor("forced_top_level");
    const core::RealProfile first = core::makeRealProfile(state);
    const core::RealProfile again = core::makeRealProfile(stateFor("forced_top_level"));
    EXPECT_EQ(first, again);
    EXPECT_EQ(first.key.size(), 32u);

    QFuture<core::RealProfile> future = core::makeRealProfileTask(state);
    future.waitForFinished();
    EXPECT_EQ(future.result(), first);

    MakeRealProfileState changed = state;
    changed.realPatchConfig.mixedPort += 1;
    EXPECT_NE(core::makeRealProfile(changed).key, first.key);
    changed = state;
    changed.realPatchConfig.secret = QStringLiteral("another-secret-value");
    EXPECT_NE(core::makeRealProfile(changed).key, first.key);
}

TEST(BuildKey, InputRecordIsNotChanged)
{
    const MakeRealProfileState state = stateFor("provider_paths");
    const json before = state.rawConfig;
    (void)core::makeRealProfile(state);
    EXPECT_EQ(state.rawConfig, before);
}

struct FaultCase {
    const char* name;
    const char* profile;
    bool controllerOpen;
    const char* fragment;
};

class BuildFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(BuildFaults, FailTheBuildWithATypeError)
{
    const auto& c = GetParam();
    MakeRealProfileState state;
    state.rawConfig = yaml::load(c.profile);
    if (c.controllerOpen) {
        state.realPatchConfig.externalController = models::ExternalControllerStatus::open;
    }
    try {
        (void)core::makeRealProfile(state);
        FAIL() << c.name << ": built";
    } catch (const core::ConfigBuildError& e) {
        EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << c.name << ": " << e.what();
    }
    QFuture<core::RealProfile> future = core::makeRealProfileTask(state);
    EXPECT_THROW(
        {
            future.waitForFinished();
            (void)future.result();
        },
        core::ConfigBuildError)
        << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, BuildFaults, ::testing::Values(
    FaultCase{"sniff_list", "sniffer: {sniff: [HTTP]}", false, "sniffer.sniff"},
    FaultCase{"proxy_providers_list", "proxy-providers: [a]", false, "proxy-providers"},
    FaultCase{"rule_providers_text", "rule-providers: none", false, "rule-providers"},
    FaultCase{"tun_text", "tun: on", false, "tun"},
    FaultCase{"profile_list", "profile: []", false, "profile"},
    FaultCase{"rule_not_text", "rules: [MATCH,DIRECT, 5]", false, "rule"},
    FaultCase{"rules_map", "rules: {a: 1}", false, "rules"},
    FaultCase{"hosts_list", "hosts: [a]", false, "hosts"},
    FaultCase{"controller_without_secret", "mode: rule", true, "secret"}),
    [](const auto& info) { return std::string(info.param.name); });

// The secret comes from the core settings the build is given, read from their
// stored form; it reaches the core only while the controller is open, and an
// open controller never goes without one.
TEST(BuildController, SecretComesFromTheCoreSettings)
{
    struct Case {
        const char* name;
        const char* patch;
        const char* profile;
        const char* secret;  // nullptr: no "secret" key in the result; "!": the build fails
    };
    const Case cases[] = {
        {"open_with_secret", R"({"external-controller":"127.0.0.1:9090","secret":"s3cr3t-value"})", "mode: rule",
         "s3cr3t-value"},
        {"profile_secret_replaced", R"({"external-controller":"127.0.0.1:9090","secret":"from-settings"})",
         "secret: from-profile", "from-settings"},
        {"closed_with_secret", R"({"external-controller":"","secret":"unused"})", "mode: rule", nullptr},
        {"closed_without_secret", R"({})", "mode: rule", nullptr},
        {"open_without_secret", R"({"external-controller":"127.0.0.1:9090"})", "mode: rule", "!"},
        {"open_with_null_secret", R"({"external-controller":"127.0.0.1:9090","secret":null})", "mode: rule", "!"},
        {"open_with_blank_secret", R"({"external-controller":"127.0.0.1:9090","secret":"  "})", "mode: rule", "!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeRealProfileState state;
        state.rawConfig = yaml::load(c.profile);
        state.realPatchConfig = models::PatchClashConfig::fromJson(json::parse(c.patch));
        if (c.secret != nullptr && std::string(c.secret) == "!") {
            EXPECT_THROW((void)core::makeRealProfile(state), core::ConfigBuildError);
            continue;
        }
        const json out = yaml::load(core::makeRealProfile(state).yaml);
        if (c.secret == nullptr) {
            EXPECT_EQ(out.at("external-controller"), "");
            // A secret of the profile's own stays as the profile had it.
            EXPECT_EQ(out.value("secret", json()), state.rawConfig.value("secret", json()));
        } else {
            EXPECT_EQ(out.at("external-controller"), "127.0.0.1:9090");
            EXPECT_EQ(out.at("secret"), c.secret);
        }
    }
}

// Every control endpoint a profile can ask for either takes our secret or is
// not opened at all.
TEST(BuildController, ProfileEndpointsNeverOpenWithoutOurSecret)
{
    struct Case {
        const char* name;
        const char* profile;
        const char* secret;          // our secret; empty: none
        const char* expectedSecret;  // nullptr: no "secret"; "!": the build fails
    };
    const Case cases[] = {
        {"tls gets our secret", "external-controller-tls: 0.0.0.0:9443\nsecret: theirs", "ours", "ours"},
        {"tls without our secret", "external-controller-tls: 0.0.0.0:9443", "", "!"},
        {"empty tls opens nothing", "external-controller-tls: ''", "", nullptr},
        {"unix and pipe dropped", "external-controller-unix: /tmp/c.sock\nexternal-controller-pipe: \\\\.\\pipe\\c",
         "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeRealProfileState state;
        state.rawConfig = yaml::load(c.profile);
        state.realPatchConfig.secret = QString::fromUtf8(c.secret);
        if (c.expectedSecret != nullptr && std::string(c.expectedSecret) == "!") {
            EXPECT_THROW((void)core::makeRealProfile(state), core::ConfigBuildError);
            continue;
        }
        const json out = yaml::load(core::makeRealProfile(state).yaml);
        EXPECT_FALSE(out.contains("external-controller-unix"));
        EXPECT_FALSE(out.contains("external-controller-pipe"));
        EXPECT_EQ(out.at("external-controller"), "");
        if (c.expectedSecret != nullptr) {
            EXPECT_EQ(out.at("secret"), c.expectedSecret);
            EXPECT_EQ(out.at("external-controller-tls"), "127.0.0.1:9443");
        }
    }
}

// Whatever address a profile gives its controllers, they listen on loopback
// only, and no profile's cross-origin settings reach the core.
TEST(BuildController, ControllerAddressesStayOnLoopback)
{
    struct Case {
        const char* name;
        const char* profile;
        const char* tls;  // nullptr: no TLS controller
    };
    const Case cases[] = {
        {"all interfaces", "external-controller-tls: 0.0.0.0:9443", "127.0.0.1:9443"},
        {"port only", "external-controller-tls: ':9443'", "127.0.0.1:9443"},
        {"IPv6 all interfaces", "external-controller-tls: '[::]:9443'", "127.0.0.1:9443"},
        {"a LAN address", "external-controller-tls: 192.168.1.2:8443", "127.0.0.1:8443"},
        {"a host name", "external-controller-tls: example.com:443", "127.0.0.1:443"},
        {"loopback stays", "external-controller-tls: 127.0.0.1:9443", "127.0.0.1:9443"},
        {"no port", "external-controller-tls: 0.0.0.0", nullptr},
        {"port out of range", "external-controller-tls: 0.0.0.0:70000", nullptr},
        {"port zero", "external-controller-tls: 0.0.0.0:0", nullptr},
        {"not a text", "external-controller-tls: [1, 2]", nullptr},
        {"cors with origins", "external-controller-cors:\n  allow-origins: ['*']\n  allow-private-network: true", nullptr},
        {"cors with a TLS controller",
         "external-controller-tls: 0.0.0.0:9443\nexternal-controller-cors: {allow-origins: ['*']}", "127.0.0.1:9443"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeRealProfileState state;
        state.rawConfig = yaml::load(c.profile);
        state.realPatchConfig.secret = QStringLiteral("ours");
        state.realPatchConfig.externalController = models::ExternalControllerStatus::open;
        const json out = yaml::load(core::makeRealProfile(state).yaml);
        EXPECT_EQ(out.at("external-controller"), "127.0.0.1:9090");
        EXPECT_FALSE(out.contains("external-controller-cors"));
        if (c.tls == nullptr) {
            EXPECT_FALSE(out.contains("external-controller-tls"));
        } else {
            EXPECT_EQ(out.at("external-controller-tls"), c.tls);
        }
    }
}

// A downloaded profile's file providers read only from the profile's own
// folder; a profile made from a local file is the user's own and keeps them.
TEST(BuildProviders, RemoteFileProvidersStayInTheProfileFolder)
{
    struct Case {
        const char* name;
        bool remote;
        const char* path;
        const char* expected;  // "!": the build fails naming the provider
    };
    const Case cases[] = {
        {"absolute", true, "/etc/passwd", "!"},
        {"parent", true, "../other/rules.yaml", "!"},
        {"parent inside", true, "rules/../../../x.yaml", "!"},
        {"windows parent", true, "..\\x.yaml", "!"},
        {"drive", true, "C:\\Users\\x.yaml", "!"},
        {"empty", true, "", "!"},
        {"relative", true, "./sets/a.yaml", "/data/profiles/providers/5/rules/sets/a.yaml"},
        {"local profile keeps its path", false, "/home/me/rules.yaml", "/home/me/rules.yaml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeRealProfileState state;
        state.profilesPath = QStringLiteral("/data/profiles");
        state.profileId = 5;
        state.remoteProfile = c.remote;
        state.rawConfig = json::parse(R"({"rule-providers":{"mine":{"type":"file","behavior":"domain"},
            "web":{"type":"http","url":"https://example.org/r.yaml","path":"/etc/shadow"}}})");
        state.rawConfig["rule-providers"]["mine"]["path"] = c.path;
        if (std::string(c.expected) == "!") {
            try {
                (void)core::makeRealProfile(state);
                ADD_FAILURE() << "built";
            } catch (const core::ConfigBuildError& e) {
                EXPECT_NE(std::string(e.what()).find("\"mine\""), std::string::npos) << e.what();
            }
            continue;
        }
        const json out = yaml::load(core::makeRealProfile(state).yaml);
        EXPECT_EQ(out["rule-providers"]["mine"]["path"], c.expected);
        EXPECT_NE(out["rule-providers"]["web"]["path"].get<std::string>().find("/data/profiles/providers/5/rules/"),
                  std::string::npos)
            << "http providers keep their forced paths";
    }
}

TEST(BuildRules, MissingOrNullRulesGiveAnEmptyList)
{
    for (const char* profile : {"mode: rule", "rules: null", "rules: []"}) {
        MakeRealProfileState state;
        state.rawConfig = yaml::load(profile);
        EXPECT_EQ(yaml::load(core::makeRealProfile(state).yaml).at("rules"), json::array()) << profile;
        state.addedRules = rulesFrom(json::array({"DOMAIN,a.example,MATCH"}));
        EXPECT_EQ(yaml::load(core::makeRealProfile(state).yaml).at("rules").dump(), R"(["DOMAIN,a.example,MATCH"])")
            << profile;
    }
}

TEST(BuildRules, UnreadableProfileLinesAreSkippedInTheMatchLookup)
{
    MakeRealProfileState state;
    state.rawConfig = yaml::load("rules: ['MATCH,Proxy', 'GARBAGE']");
    state.addedRules = rulesFrom(json::array({"DOMAIN,a.example,MATCH"}));
    const json out = yaml::load(core::makeRealProfile(state).yaml);
    EXPECT_EQ(out.at("rules").dump(), R"(["DOMAIN,a.example,Proxy","MATCH,Proxy","GARBAGE"])");
}

}  // namespace
