// Windows: the shell's "runas" verb, which shows the elevation prompt.
#include "platform/elevated_start.h"

#ifdef Q_OS_WIN
#include "common/common_print.h"

#include <windows.h>
#include <shellapi.h>

#include <QDir>

#include <string>

namespace quorvel::platform {

bool elevatedStartAvailable()
{
    return true;
}

bool startElevated(const QString &program, const QString &arguments)
{
    // The program goes in as the file to run, not as part of a command line, so
    // no quoting of the path is needed and none of it is read as arguments.
    const std::wstring file = QDir::toNativeSeparators(program).toStdWString();
    const std::wstring parameters = arguments.toStdWString();
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    // NOASYNC: the process exists when the call returns, so a caller holding the
    // checked file open can let it go afterwards.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC;
    info.lpVerb = L"runas";
    info.lpFile = file.c_str();
    info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    info.nShow = SW_HIDE;
    const BOOL started = ShellExecuteExW(&info);
    const auto code = reinterpret_cast<INT_PTR>(info.hInstApp);
    common::commonPrint().log(QStringLiteral("windows runas: %1 %2 resultCode:%3")
                                  .arg(program, arguments)
                                  .arg(static_cast<qlonglong>(code)),
                              models::LogLevel::warning);
    // The client does not wait for the program.
    if (info.hProcess) {
        CloseHandle(info.hProcess);
    }
    return started && code > 32;
}

} // namespace quorvel::platform
#endif
