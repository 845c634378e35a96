#include "common/file_ext.h"
#include "common/preferences.h"
#include "common/wait_for_task.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace quorvel::common;
using quorvel::models::Config;
using quorvel::models::DAVProps;
using quorvel::models::Json;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeRaw(const QString &path, const QByteArray &content)
{
    FileExt::writeAtomically(path, content);
}

Json storeFile(const QString &path)
{
    return Json::parse(readAll(path).toStdString());
}

} // namespace

struct OpenCase
{
    const char *name;
    std::optional<QByteArray> content; // none: no file
    bool available;
};

TEST(Preferences, OpeningTheStore)
{
    const std::vector<OpenCase> cases{
        {"missing", std::nullopt, true},
        {"empty", QByteArray(""), true},
        {"array", QByteArray("[1,2]"), true},
        {"object", QByteArray(R"({"version":1})"), true},
        {"broken", QByteArray("{not json"), false},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("store.json");
        if (c.content)
            writeRaw(path, *c.content);
        Preferences preferences(path, std::make_shared<MemoryCredentialStore>());
        EXPECT_EQ(preferences.isInit(), c.available) << c.name;
        EXPECT_EQ(waitForTask(preferences.getConfigMap()), std::nullopt) << c.name;
        EXPECT_EQ(preferences.getVersion(), std::string(c.name) == "object" ? 1 : 0) << c.name;
        EXPECT_EQ(waitForTask(preferences.saveConfig(Config{})), c.available) << c.name;
        if (!c.available) {
            EXPECT_EQ(readAll(path), *c.content) << "an unreadable store is left alone";
        }
    }
}

TEST(Preferences, DefaultsRoundTrip)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("home/store.json");
    Preferences preferences(path, std::make_shared<MemoryCredentialStore>());
    ASSERT_TRUE(waitForTask(preferences.saveConfig(Config{})));
    const auto map = waitForTask(preferences.getConfigMap());
    ASSERT_TRUE(map.has_value());
    EXPECT_EQ(Config::realFromJson(*map), Config{});
    EXPECT_TRUE(storeFile(path)["config"].is_string());

    // A second instance reads what the first wrote.
    Preferences reopened(path, std::make_shared<MemoryCredentialStore>());
    EXPECT_EQ(Config::realFromJson(*waitForTask(reopened.getConfigMap())), Config{});
}

TEST(Preferences, WebDavPasswordStaysOutOfTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("store.json");
    auto credentials = std::make_shared<MemoryCredentialStore>();
    Preferences preferences(path, credentials);
    Config config;
    config.davProps = DAVProps{"https://dav.example", "ann", "s3cret-pass", "backup.zip"};
    ASSERT_TRUE(waitForTask(preferences.saveConfig(config)));
    EXPECT_FALSE(readAll(path).contains("s3cret-pass"));
    EXPECT_EQ(credentials->entries.value(davCredentialKey("https://dav.example", "ann")), "s3cret-pass");
    const auto map = waitForTask(preferences.getConfigMap());
    ASSERT_TRUE(map.has_value());
    EXPECT_EQ(Config::realFromJson(*map).davProps, config.davProps);
}

TEST(Preferences, ClearPasswordIsMovedAndFileRewritten)
{
    for (const bool keychainWorks : {true, false}) {
        QTemporaryDir dir;
        const QString path = dir.filePath("store.json");
        Json stored = Json::object();
        stored["config"] = R"({"davProps":{"uri":"u","user":"bob","password":"old-pass","fileName":"b.zip"}})";
        writeRaw(path, QByteArray::fromStdString(stored.dump()));
        auto credentials = std::make_shared<MemoryCredentialStore>();
        credentials->failWrites = !keychainWorks;
        Preferences preferences(path, credentials);
        const auto map = waitForTask(preferences.getConfigMap());
        ASSERT_TRUE(map.has_value());
        EXPECT_EQ((*map)["davProps"]["password"], "old-pass");
        // Moved only when the credential store took it; never lost.
        EXPECT_EQ(readAll(path).contains("old-pass"), !keychainWorks);
        EXPECT_EQ(credentials->entries.contains(davCredentialKey("u", "bob")), keychainWorks);
        if (keychainWorks) {
            Preferences reopened(path, credentials);
            EXPECT_EQ((*waitForTask(reopened.getConfigMap()))["davProps"]["password"], "old-pass");
        }
    }
}

TEST(Preferences, VersionLegacyKeyAndClear)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("store.json");
    Json stored = Json::object();
    stored["clash_config"] = R"({"mixed-port":7899})";
    stored["other.key"] = true;
    writeRaw(path, QByteArray::fromStdString(stored.dump()));
    Preferences preferences(path, std::make_shared<MemoryCredentialStore>());
    EXPECT_EQ(preferences.getVersion(), 0);
    ASSERT_TRUE(preferences.getClashConfigMap().has_value());
    EXPECT_EQ((*preferences.getClashConfigMap())["mixed-port"], 7899);

    ASSERT_TRUE(waitForTask(preferences.saveMigrated(Config{})));
    const Json file = storeFile(path);
    EXPECT_EQ(file["version"], 1);
    EXPECT_TRUE(file["config"].is_string());
    EXPECT_FALSE(file.contains("clash_config"));
    EXPECT_EQ(preferences.getVersion(), 1);

    preferences.clearPreferences();
    EXPECT_EQ(preferences.getVersion(), 0);
    EXPECT_EQ(waitForTask(preferences.getConfigMap()), std::nullopt);
    EXPECT_EQ(storeFile(path), Json::object());
}

TEST(Preferences, FailedWriteReportsFalseAndKeepsValues)
{
    QTemporaryDir dir;
    // The store's folder is a plain file, so nothing can be written below it.
    writeRaw(dir.filePath("blocked"), "x");
    Preferences preferences(dir.filePath("blocked/store.json"), std::make_shared<MemoryCredentialStore>());
    ASSERT_TRUE(preferences.isInit());
    EXPECT_FALSE(waitForTask(preferences.saveConfig(Config{})));
    EXPECT_EQ(waitForTask(preferences.getConfigMap()), std::nullopt);
}
