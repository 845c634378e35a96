// Texts of the URL scheme registration (registry values, desktop entry), the link
// parsing and forwarding, and launch at login, as tables.
#include "platform/autostart.h"
#include "platform/desktop_entry.h"
#include "platform/url_scheme.h"

#include "common/common_print.h"
#include "fake_command_runner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel::platform;
using quorvel::platform::testing::FakeCommandRunner;

namespace {

TEST(UrlSchemes, RegistryValuesPerScheme)
{
    EXPECT_EQ(appUrlSchemes(), (QStringList{"clash", "clashmeta", "tolvane"}));
    const auto values = protocolRegistryValues(QStringLiteral("clash"), QStringLiteral("C:\\Program Files\\Quorvel\\quorvel.exe"));
    const QList<RegistryValue> expected{
        {"Software\\Classes\\clash", "URL Protocol", ""},
        {"Software\\Classes\\clash\\shell\\open\\command", "", "\"C:\\Program Files\\Quorvel\\quorvel.exe\" \"%1\""},
    };
    EXPECT_EQ(values, expected);
}

TEST(UrlSchemes, DesktopExecQuoting)
{
    struct Case
    {
        QString argument;
        QString expected;
    };
    const Case cases[] = {
        {"/usr/bin/quorvel", "/usr/bin/quorvel"},
        {"/opt/My Apps/quorvel", "\"/opt/My Apps/quorvel\""},
        {"/opt/a$b/quorvel", "\"/opt/a\\\\$b/quorvel\""},
        {"/opt/\"q\"/x", "\"/opt/\\\\\"q\\\\\"/x\""},
        {"/opt/back\\slash", "\"/opt/back\\\\\\\\slash\""},
        {"/opt/100%/x", "/opt/100%%/x"},
        {"/opt/semi;colon", "\"/opt/semi;colon\""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(desktopExecArgument(c.argument), c.expected) << c.argument.toStdString();
    EXPECT_THROW((void)desktopExecArgument(QStringLiteral("/opt/a\nExec=evil")), std::invalid_argument);

    EXPECT_EQ(urlHandlerDesktopEntry("Quorvel", "/opt/My Apps/quorvel", appUrlSchemes()),
              "[Desktop Entry]\nType=Application\nName=Quorvel\nExec=\"/opt/My Apps/quorvel\" %u\n"
              "MimeType=x-scheme-handler/clash;x-scheme-handler/clashmeta;x-scheme-handler/tolvane;\n"
              "NoDisplay=true\nTerminal=false\n");
}

TEST(UrlSchemes, XdgRegistrarWritesTheEntryAndSetsDefaults)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FakeCommandRunner runner;
    XdgUrlSchemeRegistrar registrar(dir.filePath("applications"), "/usr/bin/quorvel", runner);
    QCoro::waitFor(registrar.registerSchemes(appUrlSchemes()));
    QFile entry(dir.filePath("applications/quorvel-url-handler.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains("Exec=/usr/bin/quorvel %u\n"));
    const QList<QStringList> expected{
        {"xdg-mime", "default", "quorvel-url-handler.desktop", "x-scheme-handler/clash"},
        {"xdg-mime", "default", "quorvel-url-handler.desktop", "x-scheme-handler/clashmeta"},
        {"xdg-mime", "default", "quorvel-url-handler.desktop", "x-scheme-handler/tolvane"},
    };
    EXPECT_EQ(runner.calls, expected);

    // Without xdg-mime the entry is still written and the start goes on.
    FakeCommandRunner bare;
    bare.missing.append("xdg-mime");
    XdgUrlSchemeRegistrar again(dir.filePath("other"), "/usr/bin/quorvel", bare);
    QCoro::waitFor(again.registerSchemes(appUrlSchemes()));
    EXPECT_TRUE(QFile::exists(dir.filePath("other/quorvel-url-handler.desktop")));
}

TEST(AppLinks, InstallConfigTable)
{
    struct Case
    {
        QString link;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"clash://install-config?url=https%3A%2F%2Fexample.com%2Fsub%3Ftoken%3Dabc%26x%3D1",
         "https://example.com/sub?token=abc&x=1"},
        {"clashmeta://install-config?url=http%3A%2F%2Fexample.com%2Fa", "http://example.com/a"},
        {"tolvane://install-config?name=x&url=https%3A%2F%2Fh.example%2F", "https://h.example/"},
        {"clash://other-host?url=https%3A%2F%2Fexample.com", std::nullopt},
        {"clash://install-config?name=x", std::nullopt},
        {"clash://install-config?url=file%3A%2F%2F%2Fetc%2Fpasswd", std::nullopt},
        {"clash://install-config?url=javascript%3Aalert(1)", std::nullopt},
        {"clash://install-config?url=https%3A%2F%2F", std::nullopt},
        {"clash://install-config?url=", std::nullopt},
        {"not a link", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(installConfigUrl(c.link), c.expected) << c.link.toStdString();

    EXPECT_EQ(appLinksInArguments({"--minimized", "clash://install-config?url=x", "https://example.com", "TOLVANE://a"}),
              (QStringList{"clash://install-config?url=x", "TOLVANE://a"}));
}

TEST(AppLinks, ManagerQueuesUntilListeningAndLogsRedacted)
{
    QStringList lines;
    quorvel::common::commonPrint().attach([&lines](auto, const QString &line) { lines.append(line); });

    LinkManager manager;
    QStringList received;
    manager.deliver("clash://install-config?url=https%3A%2F%2Fexample.com%2Fsub%3Ftoken%3Dsecret1");
    EXPECT_TRUE(received.isEmpty());
    manager.initAppLinksListen([&received](const QString &url) { received.append(url); });
    EXPECT_EQ(received, QStringList{"https://example.com/sub?token=secret1"});

    manager.deliver("clash://user:pw@install-config?url=https%3A%2F%2Fexample.com%2Fs%3Ftoken%3Dsecret2");
    manager.deliver("clash://elsewhere?url=https%3A%2F%2Fexample.com");
    manager.destroy();
    manager.deliver("clash://install-config?url=https%3A%2F%2Fexample.com%2Flater");
    EXPECT_EQ(received.size(), 2);
    quorvel::common::commonPrint().detach();

    const auto all = lines.join(u'\n');
    EXPECT_TRUE(all.contains("initAppLinksListen"));
    EXPECT_TRUE(all.contains("onAppLink: clash://install-config"));
    EXPECT_FALSE(all.contains("secret")) << all.toStdString();
    EXPECT_FALSE(all.contains("pw")) << all.toStdString();
}

TEST(AutoLaunchTexts, EntryAndEnabledRule)
{
    const QString exe = "/opt/Quorvel App/quorvel";
    const auto entry = autostartDesktopEntry("Quorvel", exe);
    EXPECT_EQ(entry, "[Desktop Entry]\nType=Application\nName=Quorvel\nExec=\"/opt/Quorvel App/quorvel\"\n"
                     "Terminal=false\nX-GNOME-Autostart-enabled=true\n");
    struct Case
    {
        const char *name;
        QString text;
        bool enabled;
    };
    const Case cases[] = {
        {"own entry", entry, true},
        {"another program", autostartDesktopEntry("Quorvel", "/usr/bin/other"), false},
        {"with arguments", QString(entry).replace("quorvel\"\n", "quorvel\" --x\n"), false},
        {"hidden", entry + "Hidden=true\n", false},
        {"switched off in GNOME", QString(entry).replace("enabled=true", "enabled=false"), false},
        {"Exec in another group", "[Desktop Action x]\nExec=\"/opt/Quorvel App/quorvel\"\n", false},
        {"empty", "", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isAutostartEntryEnabled(c.text, exe), c.enabled) << c.name;

    EXPECT_EQ(windowsRunValue("C:/Program Files/Quorvel/quorvel.exe"),
              QDir::toNativeSeparators("\"C:/Program Files/Quorvel/quorvel.exe\""));
    EXPECT_EQ(windowsStartupApprovedEnabled().toHex(), "020000000000000000000000");
}

TEST(AutoLaunchTexts, XdgAutostartFollowsUpdateStatus)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto facility = std::make_unique<XdgAutostart>(dir.filePath("autostart"), "Quorvel", "/usr/bin/quorvel");
    const auto path = facility->entryPath();
    AutoLaunch autoLaunch(std::move(facility));
    EXPECT_FALSE(autoLaunch.isEnable());
    autoLaunch.updateStatus(true);
    EXPECT_TRUE(autoLaunch.isEnable());
    EXPECT_TRUE(QFile::exists(path));

    // Already on: nothing is rewritten.
    const auto before = QFileInfo(path).lastModified();
    QFile::setPermissions(path, QFile::ReadOwner);
    autoLaunch.updateStatus(true);
    EXPECT_EQ(QFileInfo(path).lastModified(), before);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

    autoLaunch.updateStatus(false);
    EXPECT_FALSE(autoLaunch.isEnable());
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
