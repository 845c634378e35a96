#pragma once
// Records every command and answers from a script of results (by program and
// first arguments); unknown commands succeed with no output.
#include "platform/command_runner.h"

#include <QList>
#include <QMap>

namespace quorvel::platform::testing {

class FakeCommandRunner final : public CommandRunner
{
public:
    QCoro::Task<CommandResult> run(QString program, QStringList arguments) override
    {
        calls.append(QStringList{program} + arguments);
        if (missing.contains(program))
            throw CommandStartError("cannot run " + program.toStdString());
        const auto key = (QStringList{program} + arguments).join(u' ');
        co_return results.value(key, CommandResult{});
    }

    QList<QStringList> calls;
    QMap<QString, CommandResult> results; // "program arg1 arg2 ..." -> result
    QStringList missing;
};

} // namespace quorvel::platform::testing
