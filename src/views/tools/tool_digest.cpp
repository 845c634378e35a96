#include "tool_digest.h"

#include "service/hub/sha256.h"

#include <array>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quorvel::tools {

HeldTool::~HeldTool()
{
    close();
}

HeldTool::HeldTool(HeldTool &&other) noexcept
{
    *this = std::move(other);
}

HeldTool &HeldTool::operator=(HeldTool &&other) noexcept
{
    if (this != &other) {
        close();
#ifdef _WIN32
        m_handle = std::exchange(other.m_handle, nullptr);
#else
        m_fd = std::exchange(other.m_fd, -1);
#endif
    }
    return *this;
}

bool HeldTool::isOpen() const
{
#ifdef _WIN32
    return m_handle != nullptr;
#else
    return m_fd >= 0;
#endif
}

void HeldTool::close()
{
#ifdef _WIN32
    if (m_handle) {
        CloseHandle(static_cast<HANDLE>(m_handle));
        m_handle = nullptr;
    }
#else
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
#endif
}

// Opens a file for the check and reads it through that one handle.
struct ToolOpener
{
    // Fills `held` on success; `check` tells why not otherwise.
    static ToolCheck open(const std::filesystem::path &path, std::uint64_t maxSize, HeldTool &held)
    {
#ifdef _WIN32
        // Read sharing only, held until the start: nobody can write, rename or delete
        // the file in between.
        const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ToolCheck::missing
                                                                                  : ToolCheck::unreadable;
        }
        held.m_handle = file;
        // A pipe or a device could block the read for ever or never end.
        BY_HANDLE_FILE_INFORMATION info{};
        LARGE_INTEGER size{};
        if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info)
            || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || !GetFileSizeEx(file, &size)
            || size.QuadPart < 0 || static_cast<std::uint64_t>(size.QuadPart) > maxSize) {
            return ToolCheck::unreadable;
        }
#else
        // A FIFO opened without O_NONBLOCK waits for a writer; the type is checked
        // right after the open instead.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) {
            return errno == ENOENT || errno == ENOTDIR ? ToolCheck::missing : ToolCheck::unreadable;
        }
        held.m_fd = fd;
        struct stat info{};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0
            || static_cast<std::uint64_t>(info.st_size) > maxSize) {
            return ToolCheck::unreadable;
        }
#endif
        return ToolCheck::passed;
    }

    // Hashes what the held handle reads, up to `maxSize` bytes (a file that grows past
    // it is refused).
    static bool hash(const HeldTool &held, std::uint64_t maxSize, std::string &digest)
    {
        service::Sha256 sha;
        std::array<char, 8192> chunk{};
        std::uint64_t total = 0;
        while (true) {
#ifdef _WIN32
            DWORD got = 0;
            if (!ReadFile(static_cast<HANDLE>(held.m_handle), chunk.data(), static_cast<DWORD>(chunk.size()), &got,
                          nullptr)) {
                return false;
            }
            const auto size = static_cast<std::size_t>(got);
#else
            const auto got = ::read(held.m_fd, chunk.data(), chunk.size());
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                return false;
            }
            const auto size = static_cast<std::size_t>(got);
#endif
            if (size == 0) {
                break;
            }
            total += size;
            if (total > maxSize) {
                return false;
            }
            sha.update(chunk.data(), size);
        }
        digest = sha.finishHex();
        return true;
    }
};

std::string normalizedDigest(std::string_view configured)
{
    if (configured.size() != 64) {
        return {};
    }
    std::string out;
    out.reserve(configured.size());
    for (const char c : configured) {
        if (c >= '0' && c <= '9') {
            out.push_back(c);
        } else if (c >= 'a' && c <= 'f') {
            out.push_back(c);
        } else if (c >= 'A' && c <= 'F') {
            out.push_back(static_cast<char>(c - 'A' + 'a'));
        } else {
            return {};
        }
    }
    return out;
}

ToolCheckResult checkTool(const std::filesystem::path &path, std::string_view expected, std::uint64_t maxSize)
{
    ToolCheckResult result;
    const std::string wanted = normalizedDigest(expected);
    if (wanted.empty()) {
        result.check = ToolCheck::noDigest;
        return result;
    }
    HeldTool held;
    result.check = ToolOpener::open(path, maxSize, held);
    if (result.check != ToolCheck::passed) {
        return result;
    }
    if (!ToolOpener::hash(held, maxSize, result.digest)) {
        result.check = ToolCheck::unreadable;
        result.digest.clear();
        return result;
    }
    if (result.digest != wanted) {
        result.check = ToolCheck::mismatch;
        return result;
    }
    result.held = std::move(held);
    return result;
}

ToolStart startCheckedTool(const std::filesystem::path &path, std::string_view expected,
                           const std::function<bool(const std::filesystem::path &)> &start)
{
    ToolCheckResult checked = checkTool(path, expected);
    ToolStart result{checked.check, false, std::move(checked.digest)};
    if (checked.check == ToolCheck::passed && start) {
        result.started = start(path);
    }
    return result;
}

std::string_view toolCheckText(ToolCheck check)
{
    switch (check) {
    case ToolCheck::passed: return "the file is the one this build names";
    case ToolCheck::noDigest: return "this build names no SHA-256 for the tool, so it is never started";
    case ToolCheck::missing: return "the file does not exist";
    case ToolCheck::unreadable: return "the file is not a regular file of at most 64 MiB, or cannot be read";
    case ToolCheck::mismatch: return "the file's SHA-256 is not the one this build names";
    }
    return "unknown";
}

} // namespace quorvel::tools
