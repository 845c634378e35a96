#include "platform/command_runner.h"

#include <QProcess>

#include <qcoro/qcoroprocess.h>

namespace quorvel::platform {

QCoro::Task<CommandResult> ProcessCommandRunner::run(QString program, QStringList arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!co_await qCoro(process).start())
        throw CommandStartError(QStringLiteral("cannot run %1: %2").arg(program, process.errorString()).toStdString());
    co_await qCoro(process).waitForFinished(std::chrono::minutes(5));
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
