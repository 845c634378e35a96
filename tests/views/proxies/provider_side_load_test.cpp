// Side-loading a provider: only paths under the providers folder are written,
// and the old file stays until the core has taken the new content.
#include "views/proxies/provider_side_load.h"

#include "action_harness.h"
#include "providers/runtime_providers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace quorvel::proxies {
namespace {

using actions::testing::ActionHarness;

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(ProviderSideLoad, OnlyPathsUnderTheProvidersFolderAreWritten)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString home = tmp.path() + "/home";
    const QString root = home + "/profiles/providers";
    QDir().mkpath(root + "/7");
    QDir().mkpath(tmp.path() + "/elsewhere");
    ASSERT_TRUE(QFile::link(tmp.path() + "/elsewhere", root + "/escape"));
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    struct Case {
        QString reported;
        std::optional<QString> target;
    };
    for (const auto &tc : {
             Case{root + "/7/a.yaml", realRoot + "/7/a.yaml"},
             Case{root + "/new/b.yaml", realRoot + "/new/b.yaml"},
             Case{"profiles/providers/7/c.yaml", realRoot + "/7/c.yaml"},
             Case{root + "/7/./x/../e.yaml", realRoot + "/7/e.yaml"},
             Case{root + "/7/../../../config.yaml", std::nullopt},
             Case{home + "/profiles/providers", std::nullopt},
             Case{home + "/profiles/providers-old/x", std::nullopt},
             Case{"/etc/passwd", std::nullopt},
             Case{"../outside.yaml", std::nullopt},
             Case{root + "/escape/d.yaml", std::nullopt},
             Case{"", std::nullopt},
         }) {
        SCOPED_TRACE(tc.reported.toStdString());
        EXPECT_EQ(sideLoadTarget(home, root, tc.reported), tc.target);
    }
}

TEST(ProviderSideLoad, TheOldFileStaysUntilTheCoreTakesTheNewContent)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString home = tmp.path();
    const QString root = home + "/profiles/providers";
    const QString file = root + "/7/p.yaml";
    writeFile(file, "old");

    models::ExternalProvider provider;
    provider.name = "p";
    provider.path = file;
    struct Case {
        const char *what;
        QByteArray bytes;
        QString coreReply;
        QString path;
        bool coreAsked;
        bool replaced;
        bool error;
    };
    for (const auto &tc : {
             Case{"accepted", "proxies: []", "", file, true, true, false},
             Case{"refused by the core", "proxies: [", "yaml: line 1", file, true, false, true},
             Case{"not UTF-8", QByteArray("\xff\xfe\x00", 3), "", file, false, false, true},
             Case{"outside the providers folder", "x", "", home + "/config.yaml", false, false, true},
             Case{"no bytes", "", "", file, false, false, false},
         }) {
        SCOPED_TRACE(tc.what);
        writeFile(file, "old");
        ActionHarness f{models::Config{}};
        f.coreApi->sideLoadReply = tc.coreReply;
        auto copy = provider;
        copy.path = tc.path;
        f.coreApi->providers = {copy};
        const QString error = f.wait(sideLoadProvider(*f.c, copy, tc.bytes, home, root));
        EXPECT_EQ(!error.isEmpty(), tc.error) << error.toStdString();
        EXPECT_EQ(f.coreApi->sideLoads.size(), tc.coreAsked ? 1 : 0);
        EXPECT_EQ(readAll(file), tc.replaced ? tc.bytes : QByteArray("old"));
        EXPECT_FALSE(QFile::exists(home + "/config.yaml"));
    }
}

} // namespace
} // namespace quorvel::proxies
