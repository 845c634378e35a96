// Service state and installation: the shown command texts, the systemd and
// pkexec argument vectors, and the check / register / authorise flow against a
// fake service manager on a hand-driven clock.
#include "platform/helper_service.h"

#include "fake_command_runner.h"
#include "fake_timer_source.h"

#include <gtest/gtest.h>

using namespace quorvel::platform;
using quorvel::models::WindowsHelperServiceStatus;
using quorvel::platform::testing::FakeCommandRunner;
using namespace std::chrono_literals;

namespace {

TEST(HelperServiceTexts, WindowsCommandText)
{
    const QString path = QStringLiteral("C:\\Program Files\\Quorvel\\quorvelHelperService.exe");
    EXPECT_EQ(registerServiceCommandText(path, false),
              "/c sc create quorvelHelperService binPath= \"" + path + "\" start= auto && sc start quorvelHelperService");
    EXPECT_TRUE(registerServiceCommandText(path, true)
                    .startsWith("/c taskkill /F /IM quorvelHelperService.exe & sc delete quorvelHelperService & sc "
                                "create quorvelHelperService"));
}

TEST(HelperServiceTexts, SystemctlAndPkexec)
{
    struct Case
    {
        QString output;
        ServiceManagerState expected;
    };
    const Case cases[] = {
        {"LoadState=loaded\nActiveState=active\n", ServiceManagerState::running},
        {"LoadState=loaded\nActiveState=inactive\n", ServiceManagerState::stopped},
        {"ActiveState=failed\nLoadState=loaded\n", ServiceManagerState::stopped},
        {"LoadState=not-found\nActiveState=inactive\n", ServiceManagerState::notInstalled},
        {"", ServiceManagerState::notInstalled},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseSystemctlShow(c.output), c.expected) << c.output.toStdString();

    const auto arguments = pkexecInstallArguments("/opt/q app/quorvelHelperService", "/opt/q app/unit.service",
                                                  "eve; rm -rf /");
    ASSERT_EQ(arguments.size(), 7);
    EXPECT_EQ(arguments.mid(0, 2), (QStringList{"/bin/sh", "-c"}));
    // The outside values are parameters, never part of the script.
    EXPECT_FALSE(arguments[2].contains("opt")) << arguments[2].toStdString();
    EXPECT_FALSE(arguments[2].contains("eve"));
    EXPECT_TRUE(arguments[2].contains("--create-secret \"$3\""));
    EXPECT_EQ(arguments.mid(3), (QStringList{"sh", "/opt/q app/quorvelHelperService", "/opt/q app/unit.service", "eve; rm -rf /"}));
}

TEST(HelperServiceTexts, SystemdManagerRunsItsCommands)
{
    FakeCommandRunner runner;
    SystemdHelperServiceManager manager("/opt/q/quorvelHelperService", "/opt/q/quorvelHelperService.service", "eve",
                                        runner);
    runner.results["systemctl show quorvelHelperService --property=LoadState,ActiveState"] =
        CommandResult{0, "LoadState=loaded\nActiveState=active\n", {}};
    EXPECT_EQ(QCoro::waitFor(manager.queryService()), ServiceManagerState::running);
    EXPECT_TRUE(QCoro::waitFor(manager.installService(false)));
    EXPECT_EQ(runner.calls.back().front(), "pkexec");
    EXPECT_EQ(runner.calls.back().mid(1), pkexecInstallArguments("/opt/q/quorvelHelperService",
                                                                 "/opt/q/quorvelHelperService.service", "eve"));
    runner.missing.append("pkexec");
    EXPECT_FALSE(QCoro::waitFor(manager.installService(false)));
}

class FakeManager final : public HelperServiceManager
{
public:
    QCoro::Task<ServiceManagerState> queryService() override
    {
        ++queries;
        if (queries > runningAfterQueries)
            co_return ServiceManagerState::running;
        co_return state;
    }
    QCoro::Task<bool> installService(bool replace) override
    {
        installs.append(replace);
        co_return installRuns;
    }

    ServiceManagerState state = ServiceManagerState::notInstalled;
    int runningAfterQueries = 1000;
    int queries = 0;
    bool installRuns = true;
    QList<bool> installs;
};

template<typename T>
T drive(QCoro::Task<T> task, quorvel::testing::FakeTimerSource &timers)
{
    for (int i = 0; i < 200 && !task.isReady(); ++i)
        timers.advance(100ms);
    EXPECT_TRUE(task.isReady());
    return QCoro::waitFor(task);
}

TEST(HelperServiceFlow, CheckRegisterAuthorize)
{
    quorvel::testing::FakeTimerSource timers;
    FakeManager manager;
    bool pingAnswers = true;
    HelperService service(manager, [&pingAnswers]() -> QCoro::Task<bool> { co_return pingAnswers; }, timers);

    EXPECT_EQ(drive(service.checkService(), timers), WindowsHelperServiceStatus::none);
    manager.state = ServiceManagerState::stopped;
    EXPECT_EQ(drive(service.checkService(), timers), WindowsHelperServiceStatus::presence);
    manager.state = ServiceManagerState::running;
    pingAnswers = false; // another digest: not ours
    EXPECT_EQ(drive(service.checkService(), timers), WindowsHelperServiceStatus::presence);
    pingAnswers = true;
    EXPECT_EQ(drive(service.checkService(), timers), WindowsHelperServiceStatus::running);

    // Already running: nothing is installed, no prompt.
    EXPECT_EQ(drive(service.authorizeCore(), timers), AuthorizeCode::none);
    EXPECT_TRUE(manager.installs.isEmpty());

    // Stale service: replaced, then running on the third poll.
    manager.state = ServiceManagerState::stopped;
    manager.queries = 0;
    manager.runningAfterQueries = 3;
    const auto start = timers.now();
    EXPECT_EQ(drive(service.authorizeCore(), timers), AuthorizeCode::success);
    EXPECT_EQ(manager.installs, QList<bool>{true});
    EXPECT_GE(timers.now() - start, 300ms);

    // Prompt declined: still polls five times, then error.
    manager.state = ServiceManagerState::notInstalled;
    manager.queries = 0;
    manager.runningAfterQueries = 1000;
    manager.installRuns = false;
    EXPECT_EQ(drive(service.authorizeCore(), timers), AuthorizeCode::error);
    EXPECT_EQ(manager.installs, (QList<bool>{true, false}));
    EXPECT_EQ(manager.queries, 2 + 5); // checkIsAdmin, registerService's check, five polls
}

} // namespace
