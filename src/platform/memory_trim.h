#pragma once
// Memory the client holds without using while its window is away (minimised or
// in the tray, which is most of its life): freed heap that the allocator keeps
// for later, and the pages of the program's files (its code, its libraries, its
// fonts), which come back from the files when touched. Handing them back lets
// the system give them to what the user is doing instead.
#include <atomic>
#include <memory>

namespace quorvel::platform {

class MemoryTrim
{
public:
    virtual ~MemoryTrim() = default;
    /// Returns freed heap to the system and, unless switched off below, the
    /// resident pages of the program's files, which come back as they are
    /// touched. A few milliseconds: for each time the window goes away, not
    /// for a loop.
    virtual void trim() = 0;
};

/// Linux: glibc's malloc_trim (nothing where the C library has none), with the
/// trim threshold back at glibc's default from then on (what any thread frees
/// at the top of its heap goes back as it is freed), then the
/// pages of the private, read-only file mappings that hold no anonymous page
/// paged out (MADV_PAGEOUT, Linux 5.4 and later; the kernel keeps pages other
/// processes map, and those of files this user could not write).
/// Windows: the process heaps compacted and the working set emptied.
[[nodiscard]] std::unique_ptr<MemoryTrim> makePlatformMemoryTrim();

namespace memory_trim_detail {
inline std::atomic<bool> &filePagesFlag()
{
    static std::atomic<bool> on{true};
    return on;
}
} // namespace memory_trim_detail

/// Whether the platform's trims give back the pages of the program's files
/// (Windows: empty the working set) besides the freed heap; on by default.
/// Off, returning to the window touches no file again, at the price of the
/// resident size at rest; measurements compare the two.
inline void setTrimFilePages(bool on)
{
    memory_trim_detail::filePagesFlag().store(on, std::memory_order_relaxed);
}
[[nodiscard]] inline bool trimFilePages()
{
    return memory_trim_detail::filePagesFlag().load(std::memory_order_relaxed);
}

} // namespace quorvel::platform
