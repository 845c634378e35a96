#pragma once
// The check a bundled tool passes before the client starts it with administrator
// rights: the SHA-256 of its file must equal the digest the build was given. The file
// is opened once; what that handle reads is what is hashed, and the handle stays open
// until the start is done. On Windows it lets others only read, so the file cannot be
// written, renamed or deleted between the check and the start. No Qt: the same code
// builds for Windows with MinGW.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace quorvel::tools {

enum class ToolCheck {
    passed,
    noDigest,   // the build sets no usable digest: nothing may start
    missing,    // no file of that name
    unreadable, // not a regular file, too large, or a read failed
    mismatch,   // the content is not the one the build names
};

/// The open tool file of a passed check; closing it (destruction) ends the hold.
class HeldTool
{
public:
    HeldTool() = default;
    ~HeldTool();
    HeldTool(HeldTool &&other) noexcept;
    HeldTool &operator=(HeldTool &&other) noexcept;
    HeldTool(const HeldTool &) = delete;
    HeldTool &operator=(const HeldTool &) = delete;

    [[nodiscard]] bool isOpen() const;

private:
    friend struct ToolOpener;
    void close();
#ifdef _WIN32
    void *m_handle = nullptr;
#else
    int m_fd = -1;
#endif
};

struct ToolCheckResult
{
    ToolCheck check = ToolCheck::noDigest;
    /// Lower-case hexadecimal SHA-256 of the whole file; empty when it was not read to its end.
    std::string digest;
    /// Open only when the check passed.
    HeldTool held;
};

/// A bundled tool is a small program; anything larger is refused before it is read.
inline constexpr std::uint64_t kMaxToolSize = 64ull * 1024 * 1024;

/// A configured digest in its compared form: 64 hexadecimal characters (either case)
/// become lower case; anything else, the empty text included, becomes empty.
[[nodiscard]] std::string normalizedDigest(std::string_view configured);

/// Opens `path`, hashes its content and compares it with `expected`. Without a usable
/// expected digest the file is not even opened.
[[nodiscard]] ToolCheckResult checkTool(const std::filesystem::path &path, std::string_view expected,
                                        std::uint64_t maxSize = kMaxToolSize);

/// What a checked start did.
struct ToolStart
{
    ToolCheck check = ToolCheck::noDigest;
    bool started = false;
    std::string digest;
};

/// Checks the tool and, only when it passes, runs `start` on the same path while the
/// checked file is still held; the hold ends when `start` has returned.
[[nodiscard]] ToolStart startCheckedTool(const std::filesystem::path &path, std::string_view expected,
                                         const std::function<bool(const std::filesystem::path &)> &start);

/// A short English text of the outcome for the log.
[[nodiscard]] std::string_view toolCheckText(ToolCheck check);

} // namespace quorvel::tools
