#pragma once
// Running a desktop tool (gsettings, xdg-mime, systemctl, pkexec) with an argument
// vector: no shell ever sees the arguments, so no value can change the command.
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <stdexcept>

namespace quorvel::platform {

struct CommandResult
{
    int exitCode = 0;
    QByteArray standardOutput;
    QByteArray standardError;
};

/// The program could not be started at all (missing, not executable).
class CommandStartError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class CommandRunner
{
public:
    virtual ~CommandRunner() = default;
    /// Runs `program` with `arguments` and waits for its end. Throws
    /// CommandStartError when it cannot start or crashes.
    [[nodiscard]] virtual QCoro::Task<CommandResult> run(QString program, QStringList arguments) = 0;
};

/// The real runner on QProcess. A program still running after `finishLimit` is
/// killed and counts as failed (CommandStartError).
class ProcessCommandRunner final : public CommandRunner
{
public:
    explicit ProcessCommandRunner(std::chrono::milliseconds finishLimit = std::chrono::minutes(5));

    [[nodiscard]] QCoro::Task<CommandResult> run(QString program, QStringList arguments) override;
    [[nodiscard]] static ProcessCommandRunner &instance();

private:
    std::chrono::milliseconds m_finishLimit;
};

} // namespace quorvel::platform
