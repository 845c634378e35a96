#include "common/app_path.h"
#include "common/file_ext.h"
#include "common/json_decode.h"
#include "common/wait_for_task.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace quorvel::common;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

AppPath::Roots rootsIn(const QTemporaryDir &dir)
{
    return {dir.filePath("home"), dir.filePath("downloads"), dir.filePath("tmp"), dir.filePath("cache"),
            dir.filePath("bin")};
}

} // namespace

struct PathCase
{
    const char *name;
    std::function<QString(const AppPath &)> get;
    const char *relative;
};

TEST(AppPath, NamesEveryFile)
{
    QTemporaryDir dir;
    const AppPath paths(rootsIn(dir));
    const QString ext = AppPath::executableExtension();
    const std::vector<PathCase> cases{
        {"home", [](const AppPath &p) { return p.homeDirPath(); }, "home"},
        {"profile", [](const AppPath &p) { return p.getProfilePath("42"); }, "home/profiles/42.yaml"},
        {"providers", [](const AppPath &p) { return p.getProvidersDirPath("42"); }, "home/profiles/providers/42"},
        {"providers root", [](const AppPath &p) { return p.getProvidersRootPath(); }, "home/profiles/providers"},
        {"script", [](const AppPath &p) { return p.getScriptPath("7"); }, "home/scripts/7.js"},
        {"database", [](const AppPath &p) { return p.databasePath(); }, "home/database.sqlite"},
        {"config", [](const AppPath &p) { return p.configFilePath(); }, "home/config.yaml"},
        {"settings", [](const AppPath &p) { return p.sharedPreferencesPath(); }, "home/shared_preferences.json"},
        {"relaunch", [](const AppPath &p) { return p.relaunchSignalFilePath(); }, "home/relaunch.signal"},
        {"lock", [](const AppPath &p) { return p.lockFilePath(); }, "home/Quorvel.lock"},
        {"legacy lock", [](const AppPath &p) { return p.legacyLockFilePath(); }, "home/Tolvane.lock"},
        {"icons", [](const AppPath &p) { return p.getIconsCacheDir(); }, "cache/icons"},
        {"downloads", [](const AppPath &p) { return p.downloadDirPath(); }, "downloads"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.get(paths), QDir::toNativeSeparators(dir.filePath(c.relative))) << c.name;
    EXPECT_EQ(paths.corePath(), QDir::toNativeSeparators(dir.filePath("bin/QuorvelCore" + ext)));
    EXPECT_EQ(paths.helperPath(), QDir::toNativeSeparators(dir.filePath("bin/quorvelHelperService" + ext)));
}

TEST(AppPath, TempPathsDifferAndMissingFolderFails)
{
    QTemporaryDir dir;
    const AppPath paths(rootsIn(dir));
    const QString a = paths.tempFilePath();
    const QString b = paths.tempFilePath();
    EXPECT_NE(a, b);
    EXPECT_EQ(QFileInfo(a).absolutePath(), QFileInfo(b).absolutePath());
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith("temp"));

    auto roots = rootsIn(dir);
    roots.cache.clear();
    const AppPath partial(roots);
    EXPECT_THROW((void)partial.getIconsCacheDir(), std::runtime_error);
    EXPECT_NO_THROW((void)partial.homeDirPath());
}

TEST(AppPath, HomeIsCreatedOwnerOnly)
{
    QTemporaryDir dir;
    const AppPath paths(rootsIn(dir));
    EXPECT_FALSE(QFileInfo::exists(paths.homeDirPath())) << "naming a path creates nothing";
    EXPECT_EQ(paths.ensureHomeDir(), paths.homeDirPath());
    EXPECT_TRUE(QFileInfo(paths.homeDirPath()).isDir());
#ifndef Q_OS_WIN
    EXPECT_EQ(QFileInfo(paths.homeDirPath()).permissions()
                  & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther),
              0);
#endif
}

TEST(AppPath, PlainPathComponents)
{
    for (const char *good : {"42", "abc", "old-id_1", "a.b"})
        EXPECT_TRUE(isPlainPathComponent(good)) << good;
    for (const char *bad : {"", ".", "..", "../x", "a/b", "a\\b", "C:x"})
        EXPECT_FALSE(isPlainPathComponent(bad)) << bad;
}

TEST(FileExt, WriteCreatesFoldersAndReplacesContent)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a/b/c/file.txt");
    FileExt::safeWriteAsString(path, "a longer first content");
    EXPECT_EQ(readAll(path), "a longer first content");
    FileExt::safeWriteAsString(path, QString::fromUtf8("kurz ü"));
    EXPECT_EQ(readAll(path), QString::fromUtf8("kurz ü").toUtf8());
    EXPECT_EQ(entriesOf(dir.filePath("a/b/c")), QStringList{"file.txt"});
#ifndef Q_OS_WIN
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    EXPECT_EQ(QFileInfo(dir.filePath("a")).permissions()
                  & (QFileDevice::ReadOther | QFileDevice::ReadGroup | QFileDevice::ExeOther),
              0);
#endif
}

TEST(FileExt, InterruptedSaveKeepsPreviousContent)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.json");
    FileExt::safeWriteAsString(path, "old");
    struct Crash
    {
    };
    EXPECT_THROW(FileExt::writeAtomically(path, "new content", [&] {
        // At this point the new data is complete on disk but not yet in place.
        EXPECT_EQ(readAll(path), "old");
        throw Crash{};
    }), Crash);
    EXPECT_EQ(readAll(path), "old");
    EXPECT_EQ(entriesOf(dir.path()), QStringList{"settings.json"});
}

namespace {

void makeFile(const QString &path, const QDateTime &modified)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("left over");
    ASSERT_TRUE(file.flush());
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime)) << path.toStdString();
}

} // namespace

struct StaleCase
{
    const char *name;
    const char *entry;
    bool old;
    bool removed;
};

TEST(FileExt, StaleTempFilesOfOurPatternAreRemoved)
{
    QTemporaryDir dir;
    // The real name an interrupted save leaves: taken while the save is under way.
    const QString target = dir.filePath("settings.json");
    FileExt::safeWriteAsString(target, "old");
    QString leftBehind;
    struct Crash
    {
    };
    EXPECT_THROW(FileExt::writeAtomically(target, "new", [&] {
        for (const QString &name : entriesOf(dir.path())) {
            if (name != QStringLiteral("settings.json"))
                leftBehind = name;
        }
        throw Crash{};
    }), Crash);
    ASSERT_FALSE(leftBehind.isEmpty());
    EXPECT_TRUE(FileExt::isTempFileName(leftBehind)) << leftBehind.toStdString();

    const std::vector<StaleCase> cases{
        {"an interrupted save's file", nullptr, true, true},
        {"our pattern", ".profile.yaml.AbC123.quorvel-tmp", true, true},
        {"our pattern, digits only", ".1234567890.yaml.000000.quorvel-tmp", true, true},
        {"our pattern, but recent", ".config.yaml.XyZ789.quorvel-tmp", false, false},
        {"a backup of the user", ".settings.json.backup", true, false},
        {"the old temporary form", ".settings.json.AbC123", true, false},
        {"no leading dot", "settings.json.AbC123.quorvel-tmp", true, false},
        {"five random letters", ".settings.json.AbC12.quorvel-tmp", true, false},
        {"another ending after ours", ".settings.json.AbC123.quorvel-tmp.bak", true, false},
        {"no target name", "..AbC123.quorvel-tmp", true, false},
        {"a foreign hidden file", ".hidden", true, false},
    };
    const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-3600);
    for (const auto &c : cases) {
        if (c.entry)
            makeFile(dir.filePath(c.entry), c.old ? old : QDateTime::currentDateTimeUtc());
        else
            makeFile(dir.filePath(leftBehind), old);
    }
    // Never a folder, a link, or anything below the folder itself.
    const QString pattern = QStringLiteral(".folder.AbC123.quorvel-tmp");
    ASSERT_TRUE(QDir(dir.path()).mkpath(pattern));
    ASSERT_TRUE(QDir(dir.path()).mkpath("sub"));
    makeFile(dir.filePath("sub/.inner.yaml.AbC123.quorvel-tmp"), old);
    makeFile(dir.filePath("foreign.txt"), old);
    ASSERT_TRUE(QFile::link(dir.filePath("foreign.txt"), dir.filePath(".link.yaml.AbC123.quorvel-tmp")));

    EXPECT_EQ(FileExt::removeStaleTempFiles(dir.path(), std::chrono::seconds(60)), 3);
    for (const auto &c : cases) {
        const QString name = c.entry ? QString::fromLatin1(c.entry) : leftBehind;
        EXPECT_EQ(QFileInfo::exists(dir.filePath(name)), !c.removed) << c.name;
    }
    EXPECT_TRUE(QFileInfo(dir.filePath(pattern)).isDir());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("sub/.inner.yaml.AbC123.quorvel-tmp")));
    EXPECT_TRUE(QFileInfo(dir.filePath(".link.yaml.AbC123.quorvel-tmp")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("foreign.txt")));
    EXPECT_EQ(readAll(target), "old");
    // A missing folder is no error.
    EXPECT_EQ(FileExt::removeStaleTempFiles(dir.filePath("missing"), std::chrono::seconds(60)), 0);
}

TEST(FileExt, DeleteAndCopy)
{
    QTemporaryDir dir;
    EXPECT_NO_THROW(FileExt::safeDelete(dir.filePath("missing")));
    FileExt::safeWriteAsString(dir.filePath("folder/inner/x"), "x");
    EXPECT_THROW(FileExt::safeDelete(dir.filePath("folder")), FileError);
    FileExt::safeDelete(dir.filePath("folder"), true);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("folder")));

    FileExt::safeWriteAsString(dir.filePath("src.yaml"), "content");
    FileExt::safeCopy(dir.filePath("src.yaml"), dir.filePath("deep/dst.yaml"));
    EXPECT_EQ(readAll(dir.filePath("deep/dst.yaml")), "content");
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("src.yaml")));

    // A missing source is created empty and nothing is copied.
    FileExt::safeCopy(dir.filePath("old/none.yaml"), dir.filePath("new/none.yaml"));
    EXPECT_EQ(readAll(dir.filePath("old/none.yaml")), "");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("new/none.yaml")));
}

TEST(FileExt, TempFilesAreExclusiveAndRemoved)
{
    QTemporaryDir dir;
    QString name;
    {
        auto a = FileExt::createTempFile(dir.path(), "temp");
        auto b = FileExt::createTempFile(dir.path(), "temp");
        EXPECT_NE(a->fileName(), b->fileName());
        name = a->fileName();
        EXPECT_TRUE(QFileInfo::exists(name));
    }
    EXPECT_FALSE(QFileInfo::exists(name));
}

TEST(JsonDecode, SameResultInPlaceAndInBackground)
{
    for (const qsizetype size : {qsizetype(51199), qsizetype(51200)}) {
        // ["xxxx..."] padded to exactly `size` characters.
        const QString text = QStringLiteral("[\"") + QString(size - 4, u'x') + QStringLiteral("\"]");
        ASSERT_EQ(text.size(), size);
        EXPECT_EQ(decodesInBackground(text), size >= 51200);
        const auto value = waitForTask(commonToJSON(text));
        ASSERT_TRUE(value.is_array());
        EXPECT_EQ(value[0].get<std::string>().size(), std::size_t(size - 4));
    }
}

TEST(JsonDecode, MalformedFailsInBothPaths)
{
    const QString shortText = QStringLiteral("{\"a\":");
    const QString longText = QStringLiteral("{\"a\":\"") + QString(60000, u'y');
    EXPECT_THROW((void)waitForTask(commonToJSON(shortText)), nlohmann::json::parse_error);
    EXPECT_THROW((void)waitForTask(commonToJSON(longText)), nlohmann::json::parse_error);
}
