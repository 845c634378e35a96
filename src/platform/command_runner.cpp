#include "platform/command_runner.h"

#include "common/completion.h"
#include "common/timer_source.h"

#include <QProcess>

namespace quorvel::platform {

namespace {

// How long a program may take to get going before it counts as not startable.
constexpr std::chrono::seconds kStartLimit{30};

} // namespace

ProcessCommandRunner::ProcessCommandRunner(std::chrono::milliseconds finishLimit) : m_finishLimit(finishLimit) {}

QCoro::Task<CommandResult> ProcessCommandRunner::run(QString program, QStringList arguments)
{
    const auto finishLimit = m_finishLimit; // read before the first suspension
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // Both answers are taken by plain connections made before the program is set going
    // and waited for with the client's own bounded wait: QCoro's awaiter objects on the
    // process, awaited as temporaries of a co_await, are what GCC 12 may destroy twice
    // and so disconnect before the signal comes. The connections die with the process.
    common::Completion<bool> started;
    common::Completion<bool> finished;
    QObject::connect(&process, &QProcess::started, &process, [started]() mutable { started.complete(true); });
    QObject::connect(&process, &QProcess::errorOccurred, &process, [started](QProcess::ProcessError error) mutable {
        if (error == QProcess::FailedToStart)
            started.complete(false);
    });
    QObject::connect(&process, &QProcess::finished, &process, [finished]() mutable { finished.complete(true); });
    process.start();
    auto startWait = started.wait(common::QtTimerSource::instance(), kStartLimit);
    const std::optional<bool> running = co_await startWait;
    if (!running.value_or(false))
        throw CommandStartError(QStringLiteral("cannot run %1: %2").arg(program, process.errorString()).toStdString());
    auto finishWait = finished.wait(common::QtTimerSource::instance(), finishLimit);
    co_await finishWait;
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        throw CommandStartError(QStringLiteral("%1 did not finish").arg(program).toStdString());
    }
    if (process.exitStatus() != QProcess::NormalExit)
        throw CommandStartError(QStringLiteral("%1 crashed").arg(program).toStdString());
    co_return CommandResult{process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

ProcessCommandRunner &ProcessCommandRunner::instance()
{
    static ProcessCommandRunner runner;
    return runner;
}

} // namespace quorvel::platform
