// The reset the application settings run, over the real store action: it leaves a clean
// home and no pending settings save writes the old settings back afterwards.
#include "views/settings/settings_effects.h"

#include "action_harness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::actions::testing;

namespace {
void writeStoredFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}
} // namespace

TEST(ResetApp, LeavesACleanHomeAndNoLateSave)
{
    ActionHarness f{models::Config{}};
    const auto &paths = f.stores->paths();
    const QStringList stored{paths.databasePath(), paths.getProfilePath("7"), paths.getIconsCacheDir() + "/a.png",
                             paths.configFilePath(), paths.getScriptPath("3")};
    for (const QString &path : stored) {
        writeStoredFile(path);
    }
    auto store = f.action(actions::storeActionProvider);
    store->savePreferencesDebounce(); // a settings change just before the reset
    f.advance(100);

    EXPECT_EQ(settings::resetApp(f.c.get()), QString());
    f.settle();
    f.advance(5000);

    for (const QString &path : stored) {
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    }
    for (const QString &dir : {paths.profilesPath(), paths.getIconsCacheDir(), paths.scriptsDirPath()}) {
        EXPECT_FALSE(QFileInfo::exists(dir)) << dir.toStdString();
    }
    EXPECT_TRUE(f.stores->saved.isEmpty());
    EXPECT_EQ(f.stores->clears, 2);
    EXPECT_EQ(f.platform->calls.count("exit"), 1);
    EXPECT_NE(settings::resetApp(nullptr), QString());
}
