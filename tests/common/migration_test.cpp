#include "common/file_ext.h"
#include "common/migration.h"
#include "common/wait_for_task.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace quorvel::common;
using quorvel::models::Config;
using quorvel::models::Json;
using quorvel::models::MigrationData;
using quorvel::models::OverwriteType;
using quorvel::models::ProfileRuleLink;
using quorvel::models::RuleScene;

namespace {

const QString kFixtures = QStringLiteral(QUORVEL_FIXTURES "/common/migration");

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A home folder with a settings store; the old layout is copied in on request.
struct Home
{
    QTemporaryDir dir;
    QString home = dir.filePath("home");
    QString storePath = home + "/store.json";
    std::shared_ptr<MemoryCredentialStore> credentials = std::make_shared<MemoryCredentialStore>();

    void writeStore(const Json &values) { FileExt::writeAtomically(storePath, QByteArray::fromStdString(values.dump())); }
    [[nodiscard]] Json store() const { return Json::parse(readAll(storePath).toStdString()); }

    void installOldLayout(std::optional<int> version)
    {
        Json values = Json::object();
        values["config"] = readAll(kFixtures + "/old_settings.json").toStdString();
        values["clash_config"] = R"({"mixed-port":7899})";
        if (version)
            values["version"] = *version;
        writeStore(values);
        FileExt::safeCopy(kFixtures + "/profiles/p1.yaml", home + "/profiles/p1.yaml");
    }
};

// The application state's part: read the settings from the converted map.
struct RecordingCallback
{
    int calls = 0;
    std::optional<MigrationData> given;
    bool fail = false;
    Migration::Callback get()
    {
        return [this](MigrationData data) -> QCoro::Task<Config> {
            ++calls;
            given = data;
            if (fail)
                throw std::runtime_error("restore failed");
            co_return Config::realFromJson(data.configMap.value_or(Json()));
        };
    }
};

Config run(Home &h, RecordingCallback &callback)
{
    Preferences preferences(h.storePath, h.credentials);
    Migration migration(preferences, h.home);
    return waitForTask(migration.migrationIfNeeded(waitForTask(preferences.getConfigMap()), callback.get()));
}

} // namespace

TEST(Migration, ConvertsOldLayout)
{
    Home h;
    h.installOldLayout(std::nullopt);
    RecordingCallback callback;
    const Config config = run(h, callback);
    ASSERT_EQ(callback.calls, 1);
    const MigrationData &data = *callback.given;

    // Scripts: only complete ones, text in a file under the new id.
    ASSERT_EQ(data.scripts.size(), 1);
    const auto script = data.scripts[0];
    EXPECT_EQ(script.label, "Script one");
    EXPECT_EQ(readAll(h.home + "/scripts/" + QString::number(script.id) + ".js"), "const main = (config) => config;");

    // Rules: the old id shared by a global and an added rule gives one new id.
    ASSERT_EQ(data.rules.size(), 3);
    const qint64 r1 = data.rules[0].id;
    const qint64 shared = data.rules[1].id;
    EXPECT_EQ(data.rules[2].id, shared);

    // Profiles: the one without an id is skipped; ids of other kinds never merge.
    ASSERT_EQ(data.profiles.size(), 3);
    const auto &p1 = data.profiles[0];
    EXPECT_EQ(p1.label, "Work");
    EXPECT_EQ(p1.overwriteType, OverwriteType::script);
    EXPECT_EQ(p1.scriptId, std::nullopt) << "the named script had no content";
    const auto &sharesScriptId = data.profiles[2];
    EXPECT_NE(sharesScriptId.id, script.id);
    EXPECT_EQ(sharesScriptId.scriptId, script.id);

    const QList<ProfileRuleLink> expectedLinks{
        {std::nullopt, r1, std::nullopt, std::nullopt},
        {std::nullopt, shared, std::nullopt, std::nullopt},
        {p1.id, shared, RuleScene::added, std::nullopt},
        {p1.id, r1, RuleScene::disabled, std::nullopt},
    };
    EXPECT_EQ(data.links, expectedLinks);
    EXPECT_TRUE(data.proxyGroups.isEmpty());

    // Files: copied under the new id, the old one kept; nothing outside the folder.
    EXPECT_EQ(readAll(h.home + "/profiles/" + QString::number(p1.id) + ".yaml"),
              readAll(kFixtures + "/profiles/p1.yaml"));
    EXPECT_EQ(readAll(h.home + "/profiles/p1.yaml"), readAll(kFixtures + "/profiles/p1.yaml"));
    EXPECT_FALSE(QFile::exists(h.home + "/outside.yaml"));
    EXPECT_EQ(readAll(h.home + "/profiles/s1.yaml"), "") << "a missing old file is created empty";
    EXPECT_FALSE(QFile::exists(h.home + "/profiles/" + QString::number(sharesScriptId.id) + ".yaml"));

    // Settings in the present keys.
    EXPECT_EQ(config.currentProfileId, p1.id);
    EXPECT_EQ(config.patchClashConfig.mixedPort, 7899);
    EXPECT_EQ(config.appSettingProps.restoreStrategy, quorvel::models::RestoreStrategy::override);
    EXPECT_TRUE(config.appSettingProps.autoLaunch);
    EXPECT_TRUE(config.vpnProps.accessControlProps.enable);
    EXPECT_EQ(config.proxiesStyleProps.type, quorvel::models::ProxiesType::list);
    ASSERT_TRUE(config.davProps.has_value());
    EXPECT_EQ(config.davProps->password, "old-clear-pass");

    // One final write: version, present settings, no legacy key, no clear password.
    const Json store = h.store();
    EXPECT_EQ(store["version"], 1);
    EXPECT_FALSE(store.contains("clash_config"));
    EXPECT_FALSE(readAll(h.storePath).contains("old-clear-pass"));
    EXPECT_EQ(h.credentials->entries.value(davCredentialKey("https://dav.example", "ann")), "old-clear-pass");

    // The next start takes the present-layout path.
    RecordingCallback again;
    EXPECT_EQ(run(h, again), config);
    EXPECT_EQ(again.calls, 0);
}

TEST(Migration, FailureLeavesStoreForNextAttempt)
{
    Home h;
    h.installOldLayout(std::nullopt);
    const Json before = h.store();
    RecordingCallback failing;
    failing.fail = true;
    EXPECT_THROW((void)run(h, failing), std::runtime_error);
    // Nothing of the store changed except the password leaving the file.
    Json after = h.store();
    EXPECT_FALSE(after.contains("version"));
    EXPECT_EQ(after["clash_config"], before["clash_config"]);

    RecordingCallback working;
    const Config config = run(h, working);
    EXPECT_EQ(working.calls, 1);
    EXPECT_EQ(config.patchClashConfig.mixedPort, 7899);
    EXPECT_EQ(h.store()["version"], 1);
}

TEST(Migration, MalformedOldDataFails)
{
    Home h;
    Json values = Json::object();
    values["config"] = R"({"rules":[{"id":5,"value":"MATCH,DIRECT"}]})";
    h.writeStore(values);
    RecordingCallback callback;
    EXPECT_THROW((void)run(h, callback), quorvel::models::ReadError);
    EXPECT_EQ(callback.calls, 0);
    EXPECT_FALSE(h.store().contains("version"));
}

struct VersionCase
{
    const char *name;
    std::optional<Json> version;
    std::optional<std::string> config; // the stored settings text
    int expectedCalls;
    bool expectConvertedLists;
    const char *expectedError;
    std::optional<Json> expectedStoredVersion;
};

TEST(Migration, VersionPaths)
{
    const char *damaged = "Local data is damaged. A reset is required to fix this issue.";
    const std::string present = R"({"overrideDns":false})";
    const std::vector<VersionCase> cases{
        {"first start", std::nullopt, std::nullopt, 1, false, nullptr, Json(1)},
        {"present without settings", Json(1), std::nullopt, 0, false, nullptr, Json(1)},
        {"present settings", Json(1), present, 0, false, nullptr, Json(1)},
        {"unreadable present settings", Json(1), std::string(R"({"overrideDns":"no"})"), 0, false, damaged, Json(1)},
        {"unreadable with old style key", Json(1),
         std::string(R"({"proxiesStyleProps":"old","proxiesStyle":{},"rules":[{"id":"x","value":"MATCH,DIRECT"}]})"), 1, true,
         nullptr, Json(1)},
        {"unknown version", Json(2), present, 1, false, nullptr, Json(1)},
        {"version 0 converts", Json(0), present, 1, false, nullptr, Json(1)},
        {"negative version", Json(-1), present, 1, false, nullptr, Json(1)},
        {"null version is none", Json(nullptr), present, 1, false, nullptr, Json(1)},
        // A stored number beyond 32 bits is not read as its low bits (4294967297 is 2^32 + 1).
        {"version beyond 32 bits", Json(4294967297LL), present, 0, false, damaged, Json(4294967297LL)},
        {"version far beyond 64 bits", Json(1e30), present, 0, false, damaged, Json(1e30)},
        {"version as text", Json("1"), present, 0, false, damaged, Json("1")},
    };
    for (const auto &c : cases) {
        Home h;
        Json values = Json::object();
        if (c.version)
            values["version"] = *c.version;
        if (c.config)
            values["config"] = *c.config;
        h.writeStore(values);
        RecordingCallback callback;
        try {
            (void)run(h, callback);
            EXPECT_EQ(c.expectedError, nullptr) << c.name;
        } catch (const std::runtime_error &e) {
            ASSERT_NE(c.expectedError, nullptr) << c.name << ": " << e.what();
            EXPECT_STREQ(e.what(), c.expectedError) << c.name;
        }
        EXPECT_EQ(callback.calls, c.expectedCalls) << c.name;
        if (callback.given) {
            EXPECT_EQ(callback.given->rules.isEmpty(), !c.expectConvertedLists) << c.name;
            EXPECT_EQ(callback.given->configMap.has_value(), c.config.has_value()) << c.name;
        }
        const Json store = h.store();
        if (c.expectedStoredVersion) {
            EXPECT_EQ(store.value("version", Json()), *c.expectedStoredVersion) << c.name;
        }
        if (c.expectedError) {
            EXPECT_EQ(store.value("config", Json()), values.value("config", Json())) << c.name << ": store untouched";
        }
    }
}
