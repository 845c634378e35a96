// The real command runner with real programs: what it gives back, and how a program
// that cannot start, crashes or never ends is reported.
#include "platform/command_runner.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <cerrno>
#include <csignal>
#include <optional>

using namespace quorvel::platform;
using namespace std::chrono_literals;

namespace {

struct Outcome
{
    std::optional<CommandResult> result;
    QString error; // the CommandStartError's text
};

// QCoro's waitFor does not pass a task's exception on, so catch it inside.
QCoro::Task<Outcome> outcomeOf(ProcessCommandRunner &runner, QString program, QStringList arguments)
{
    Outcome outcome;
    try {
        auto running = runner.run(std::move(program), std::move(arguments));
        outcome.result = co_await running;
    } catch (const CommandStartError &error) {
        outcome.error = QString::fromStdString(error.what());
    }
    co_return outcome;
}

TEST(ProcessCommandRunner, ResultsAndFailures)
{
    ProcessCommandRunner runner(2s);
    struct Case
    {
        const char *name;
        QString program;
        QStringList arguments;
        std::optional<CommandResult> result;
        QString error;
    };
    const auto sh = QStringLiteral("/bin/sh");
    const Case cases[] = {
        {"output and exit code", sh, {"-c", "printf out; printf err >&2; exit 3"}, CommandResult{3, "out", "err"}, {}},
        {"success", sh, {"-c", "true"}, CommandResult{0, {}, {}}, {}},
        {"missing program", QStringLiteral("/nonexistent/quorvel-tool"), {}, std::nullopt, "cannot run"},
        {"crash", sh, {"-c", "kill -9 $$"}, std::nullopt, "crashed"},
    };
    for (const auto &c : cases) {
        const Outcome outcome = QCoro::waitFor(outcomeOf(runner, c.program, c.arguments));
        ASSERT_EQ(outcome.result.has_value(), c.result.has_value()) << c.name << ": " << outcome.error.toStdString();
        if (c.result) {
            EXPECT_EQ(outcome.result->exitCode, c.result->exitCode) << c.name;
            EXPECT_EQ(outcome.result->standardOutput, c.result->standardOutput) << c.name;
            EXPECT_EQ(outcome.result->standardError, c.result->standardError) << c.name;
        } else {
            EXPECT_TRUE(outcome.error.contains(c.error)) << c.name << ": " << outcome.error.toStdString();
        }
    }
}

TEST(ProcessCommandRunner, ProgramStillRunningAtTheLimitIsKilled)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto pidFile = dir.filePath(QStringLiteral("pid"));
    ProcessCommandRunner runner(1s);
    const Outcome outcome = QCoro::waitFor(outcomeOf(
        runner, QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo $$ > \"$0\"; exec sleep 60"), pidFile}));
    EXPECT_FALSE(outcome.result.has_value());
    EXPECT_TRUE(outcome.error.contains(QStringLiteral("did not finish"))) << outcome.error.toStdString();

    QFile file(pidFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const pid_t pid = file.readAll().trimmed().toInt();
    ASSERT_GT(pid, 0);
    // Killed and reaped: no such process is left.
    EXPECT_EQ(::kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

} // namespace
