// Windows: the program file stays open with read-only sharing from hashing
// until the process exists, so it cannot be written, renamed or deleted in
// between; what starts is what was hashed.

#include "service/hub/core_process.h"

#include "service/hub/sha256.h"
#include "service/windows/wide.h"

#include <windows.h>

#include <array>
#include <string>
#include <vector>

namespace quorvel::service::detail {

struct HeldProgram {
    HANDLE file = INVALID_HANDLE_VALUE;
};

struct RunningCore {
    HANDLE process = nullptr;
    HANDLE thread = nullptr;
    DWORD id = 0;
};

void HeldProgramDeleter::operator()(HeldProgram *program) const
{
    if (program->file != INVALID_HANDLE_VALUE)
        CloseHandle(program->file);
    delete program;
}

void RunningCoreDeleter::operator()(RunningCore *core) const
{
    if (core->thread)
        CloseHandle(core->thread);
    if (core->process)
        CloseHandle(core->process);
    delete core;
}

HeldProgramPtr holdProgram(const std::string &path, std::string &digest, std::uint64_t maxSize)
{
    digest.clear();
    // The system reads a name only up to its first NUL: another file would be
    // checked than the one named.
    if (path.find('\0') != std::string::npos)
        return nullptr;
    const HANDLE file = CreateFileW(windows::widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    HeldProgramPtr held(new HeldProgram{file});
    // Only a file on disk: reading a named pipe or a device such as a console
    // could block for ever or never end.
    BY_HANDLE_FILE_INFORMATION info{};
    LARGE_INTEGER size{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info)
        || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || !GetFileSizeEx(file, &size)
        || size.QuadPart < 0 || static_cast<std::uint64_t>(size.QuadPart) > maxSize)
        return nullptr;
    Sha256 hash;
    std::array<char, 4096> chunk{};
    std::uint64_t total = 0;
    while (true) {
        DWORD got = 0;
        if (!ReadFile(file, chunk.data(), static_cast<DWORD>(chunk.size()), &got, nullptr))
            return nullptr;
        if (got == 0)
            break;
        total += got;
        if (total > maxSize)
            return nullptr;
        hash.update(chunk.data(), got);
    }
    digest = hash.finishHex();
    return held;
}

std::string systemErrorText(int code)
{
    wchar_t *buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, static_cast<DWORD>(code), 0,
                                        reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    std::string message;
    if (length > 0 && buffer)
        message = windows::narrow(std::wstring(buffer, length));
    if (buffer)
        LocalFree(buffer);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    if (message.empty())
        message = "Unknown error";
    return message + " (os error " + std::to_string(code) + ")";
}

namespace {

/// Quotes one argument so that the C runtime's parser gives it back unchanged.
std::wstring quoteArgument(const std::wstring &arg)
{
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return arg;
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"')
            out.append(backslashes * 2 + 1, L'\\');
        else
            out.append(backslashes, L'\\');
        backslashes = 0;
        out.push_back(c);
    }
    out.append(backslashes * 2, L'\\');
    out.push_back(L'"');
    return out;
}

bool inheritable(HANDLE handle)
{
    DWORD flags = 0;
    return handle && handle != INVALID_HANDLE_VALUE && GetHandleInformation(handle, &flags)
        && (flags & HANDLE_FLAG_INHERIT) != 0;
}

} // namespace

LaunchResult launch(HeldProgram &, const std::string &path, const std::string &arg)
{
    LaunchResult result;
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
        result.error = systemErrorText(static_cast<int>(GetLastError()));
        return result;
    }
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof(startup);
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.StartupInfo.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.StartupInfo.hStdError = writeEnd;

    // Only the standard handles are handed down: the service's sockets and
    // other inheritable handles must not leak into the core.
    std::vector<HANDLE> handed{writeEnd};
    for (HANDLE h : {startup.StartupInfo.hStdInput, startup.StartupInfo.hStdOutput}) {
        if (inheritable(h) && h != writeEnd)
            handed.push_back(h);
    }
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<unsigned char> attributes(size);
    auto *list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
    const bool haveList = InitializeProcThreadAttributeList(list, 1, 0, &size)
        && UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handed.data(),
                                     handed.size() * sizeof(HANDLE), nullptr, nullptr);
    if (haveList)
        startup.lpAttributeList = list;

    const std::wstring program = windows::widen(path);
    std::wstring commandLine = quoteArgument(program) + L" " + quoteArgument(windows::widen(arg));
    PROCESS_INFORMATION info{};
    const BOOL created = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                        haveList ? EXTENDED_STARTUPINFO_PRESENT : 0, nullptr, nullptr,
                                        &startup.StartupInfo, &info);
    const DWORD error = GetLastError();
    if (haveList)
        DeleteProcThreadAttributeList(list);
    CloseHandle(writeEnd);
    if (!created) {
        CloseHandle(readEnd);
        result.error = systemErrorText(static_cast<int>(error));
        return result;
    }
    result.core = RunningCorePtr(new RunningCore{info.hProcess, info.hThread, info.dwProcessId});
    result.stderrRead = reinterpret_cast<std::intptr_t>(readEnd);
    return result;
}

void terminateAndWait(RunningCore &core)
{
    TerminateProcess(core.process, 1);
    WaitForSingleObject(core.process, INFINITE);
}

std::int64_t processId(const RunningCore &core)
{
    return core.id;
}

void drainPipe(std::intptr_t pipe, StderrCollector &sink)
{
    const auto handle = reinterpret_cast<HANDLE>(pipe);
    std::array<char, 8192> buffer{};
    while (true) {
        DWORD got = 0;
        if (!ReadFile(handle, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) || got == 0)
            break;
        sink.feed(buffer.data(), got);
    }
    sink.finish();
    CloseHandle(handle);
}

void closePipe(std::intptr_t pipe)
{
    CloseHandle(reinterpret_cast<HANDLE>(pipe));
}

} // namespace quorvel::service::detail
